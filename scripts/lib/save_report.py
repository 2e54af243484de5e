#!/usr/bin/python3
"""Saves a test report page with its pictures into a folder, so that it can be read after the
service has stopped, and prints the saved page's path.

    save_report.py REPORT_ADDRESS FOLDER

The page's links to files the service stores (relative, "../files/<name>") are fetched into
FOLDER/files/ and the page written as FOLDER/index.html with "files/<name>" links.
"""
import html.parser
import os
import re
import sys
import urllib.parse

import service_auth

STORED = re.compile(r"^\.\./files/([^/?#]+)$")


class Links(html.parser.HTMLParser):
    """The stored files the page links to (img src and a href)."""

    def __init__(self):
        super().__init__()
        self.names = set()

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("src", "href") and value and STORED.match(value):
                self.names.add(STORED.match(value).group(1))


def main():
    address, folder = sys.argv[1], sys.argv[2]
    with service_auth.urlopen(address, timeout=30) as reply:
        page = reply.read().decode("utf-8")
    links = Links()
    links.feed(page)
    os.makedirs(os.path.join(folder, "files"), exist_ok=True)
    for quoted in sorted(links.names):
        name = urllib.parse.unquote(html.unescape(quoted))
        if os.path.basename(name) != name or name in ("", ".", ".."):
            continue  # never outside the folder
        with service_auth.urlopen(urllib.parse.urljoin(address, "../files/" + urllib.parse.quote(name)),
                                  timeout=30) as reply:
            data = reply.read()
        with open(os.path.join(folder, "files", name), "wb") as out:
            out.write(data)
    page = re.sub(r'(src|href)="\.\./files/', r'\1="files/', page)
    path = os.path.join(folder, "index.html")
    with open(path, "w", encoding="utf-8") as out:
        out.write(page)
    print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
