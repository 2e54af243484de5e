"""Signs requests to the local service as every client of the installation does.

Each request carries the headers X-VL-Request-Id (new, random), X-VL-Timestamp (milliseconds
since 1970), X-VL-Body-Digest (SHA-256 of the body, hex; of an upload, the file's bytes) and
X-VL-Signature: the HMAC-SHA256, under the installation's client key, of the lines
"vl-request-1", method, path, request id, time stamp and digest, each ended by a newline.

The key comes from $VL_CLIENT_KEY, else the file $VL_CLIENT_KEY_FILE, else dist/Config/client.key
of this checkout. It is never printed.

    import service_auth
    with service_auth.urlopen(base + "/interf", data=body) as reply: ...
"""
import hashlib
import hmac
import os
import secrets
import time
import urllib.parse
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def key_file():
    return os.environ.get("VL_CLIENT_KEY_FILE") or os.path.join(ROOT, "dist", "Config", "client.key")


def client_key():
    """The client key; OSError when it cannot be read."""
    key = os.environ.get("VL_CLIENT_KEY")
    if not key:
        with open(key_file(), encoding="ascii") as f:
            key = f.read()
    return key.strip()


def signed_headers(method, url, body=b"", digest=None, key=None):
    """The four signature headers of a request to `url` (its path is signed, not its query)."""
    key = client_key() if key is None else key
    digest = digest or hashlib.sha256(body or b"").hexdigest()
    path = urllib.parse.urlsplit(url).path or "/"
    request_id = secrets.token_hex(16)
    stamp = str(int(time.time() * 1000))
    text = "".join(part + "\n" for part in ("vl-request-1", method, path, request_id, stamp, digest))
    signature = hmac.new(key.encode(), text.encode(), hashlib.sha256).hexdigest()
    return {"X-VL-Request-Id": request_id, "X-VL-Timestamp": stamp, "X-VL-Body-Digest": digest,
            "X-VL-Signature": signature}


def request(url, data=None, headers=None, method=None, digest=None, key=None):
    """A urllib request to the service, signed (POST when it has data)."""
    method = method or ("POST" if data is not None else "GET")
    all_headers = dict(headers or {})
    all_headers.update(signed_headers(method, url, data or b"", digest, key))
    return urllib.request.Request(url, data=data, headers=all_headers, method=method)


def urlopen(url, data=None, headers=None, timeout=10, **signing):
    return urllib.request.urlopen(request(url, data, headers, **signing), timeout=timeout)


def with_query(address, query):
    """The address with `query` ("format=json") added to what it already asks."""
    return address + ("&" if "?" in address else "?") + query
