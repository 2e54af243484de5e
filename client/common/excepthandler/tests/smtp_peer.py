"""A one-connection SMTP receiver on loopback for the crash-mail tests.

Prints its port, takes one session (AUTH PLAIN or LOGIN checked against argv), and writes
what it got to the JSON file named by argv: the login, the envelope, and the message's
decoded subject, sender, body and attachments (hex). A wrong login is refused with 535.
"""
import base64
import email
import email.header
import json
import socket
import sys


def decode_header(value):
    return str(email.header.make_header(email.header.decode_header(value or "")))


def main():
    out_path, user, password = sys.argv[1:4]
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    server.settimeout(60)
    print(server.getsockname()[1], flush=True)
    conn, _ = server.accept()
    conn.settimeout(30)
    reader = conn.makefile("rb")
    send = lambda line: conn.sendall(line.encode() + b"\r\n")
    result = {"login": None, "from": None, "to": [], "message": None}
    send("220 loopback ESMTP")
    while True:
        line = reader.readline()
        if not line:
            break
        command = line.decode().rstrip("\r\n")
        verb = command.split(" ")[0].upper()
        if verb in ("EHLO", "HELO"):
            send("250-loopback")
            send("250-AUTH PLAIN LOGIN")
            send("250 8BITMIME")
        elif verb == "AUTH":
            parts = command.split(" ")
            if parts[1].upper() == "PLAIN":
                if len(parts) > 2:
                    token = parts[2]
                else:
                    send("334 ")
                    token = reader.readline().decode().strip()
                _, got_user, got_password = base64.b64decode(token).decode().split("\0")
            else:
                send("334 VXNlcm5hbWU6")
                got_user = base64.b64decode(reader.readline().strip()).decode()
                send("334 UGFzc3dvcmQ6")
                got_password = base64.b64decode(reader.readline().strip()).decode()
            if got_user == user and got_password == password:
                result["login"] = got_user
                send("235 accepted")
            else:
                send("535 refused")
        elif verb == "MAIL":
            result["from"] = command[10:].strip()
            send("250 ok")
        elif verb == "RCPT":
            result["to"].append(command[8:].strip())
            send("250 ok")
        elif verb == "DATA":
            send("354 go on")
            data = b""
            while True:
                chunk = reader.readline()
                if chunk in (b".\r\n", b""):
                    break
                data += chunk[1:] if chunk.startswith(b"..") else chunk
            result["message"] = data.decode("ascii", "replace")
            send("250 queued")
        elif verb == "QUIT":
            send("221 bye")
            break
        else:
            send("250 ok")
    conn.close()
    if result["message"] is not None:
        message = email.message_from_string(result["message"])
        result["subject"] = decode_header(message["Subject"])
        result["sender"] = decode_header(message["From"])
        result["parts"] = []
        for part in message.walk():
            if part.is_multipart():
                continue
            payload = part.get_payload(decode=True)
            result["parts"].append({
                "type": part.get_content_type(),
                "filename": part.get_filename(),
                "charset": part.get_content_charset(),
                "hex": payload.hex(),
            })
    with open(out_path, "w") as out:
        json.dump(result, out)


main()
