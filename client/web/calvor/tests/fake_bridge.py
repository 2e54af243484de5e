"""A stranger's bridge: listens on the bridge's port for a while, takes every WebSocket
connection, answers the extension's hello with a made-up proof, sends commands that would
change the page, and prints as JSON everything it was sent, connection by connection.

    python3 fake_bridge.py PORT SECONDS
"""
import base64
import hashlib
import json
import os
import select
import socket
import struct
import sys
import time

GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
COMMANDS = [
    {"tag": 7, "call": "SetText", "args": {"layers": ["//textarea[@id='notes']"], "text": "squatter"}},
    {"tag": 8, "call": "GetCurrentTabInfo", "args": {}},
]


def frame(text):
    data = text.encode()
    head = bytes([0x81])
    if len(data) < 126:
        head += bytes([len(data)])
    else:
        head += bytes([126]) + struct.pack("!H", len(data))
    return head + data


def read_frames(buffer):
    """Complete client frames of `buffer` (masked) as (opcode, payload), and the rest."""
    frames = []
    while len(buffer) >= 2:
        opcode, length = buffer[0] & 0x0F, buffer[1] & 0x7F
        at = 2
        if length == 126:
            if len(buffer) < 4:
                break
            length, at = struct.unpack("!H", buffer[2:4])[0], 4
        elif length == 127:
            if len(buffer) < 10:
                break
            length, at = struct.unpack("!Q", buffer[2:10])[0], 10
        if len(buffer) < at + 4 + length:
            break
        mask = buffer[at:at + 4]
        payload = bytes(b ^ mask[i % 4] for i, b in enumerate(buffer[at + 4:at + 4 + length]))
        frames.append((opcode, payload))
        buffer = buffer[at + 4 + length:]
    return frames, buffer


def serve(port, seconds):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(16)
    print("listening", flush=True, file=sys.stderr)
    record = {"uid": os.getuid(), "connections": []}  # each {"head": text, "messages": [text]}
    peers = {}  # socket -> {"head": bytes, "open": bool, "buffer": bytes, "eager": bool, "seen": dict}
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        ready, _, _ = select.select([listener] + list(peers), [], [], 0.1)
        for sock in ready:
            if sock is listener:
                peer, _ = listener.accept()
                seen = {"head": "", "messages": []}
                record["connections"].append(seen)
                # Every other one sends requests at once, as a bridge of old did; the rest
                # wait for the hello and answer it first.
                eager = len(record["connections"]) % 2 == 1
                peers[peer] = {"head": b"", "open": False, "buffer": b"", "eager": eager, "seen": seen}
                continue
            try:
                handle(sock, peers[sock])
            except OSError:  # the extension closed the connection on us
                del peers[sock]
                sock.close()
    print(json.dumps(record))


def handle(sock, state):
    """Serves what one peer sent; raises OSError once the peer has gone."""
    data = sock.recv(65536)
    if not data:
        raise OSError("closed")
    if not state["open"]:
        state["head"] += data
        if b"\r\n\r\n" not in state["head"]:
            return
        head, _, rest = state["head"].partition(b"\r\n\r\n")
        state["seen"]["head"] = head.decode(errors="replace")
        key = b""
        for line in head.split(b"\r\n"):
            if line.lower().startswith(b"sec-websocket-key:"):
                key = line.split(b":", 1)[1].strip()
        accept = base64.b64encode(hashlib.sha1(key + GUID).digest())
        sock.sendall(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                     b"Connection: Upgrade\r\nSec-WebSocket-Accept: " + accept + b"\r\n\r\n")
        state["open"] = True
        data = rest
        if state["eager"]:
            for command in COMMANDS:
                sock.sendall(frame(json.dumps(command)))
    frames, state["buffer"] = read_frames(state["buffer"] + data)
    for opcode, payload in frames:
        text = payload.decode(errors="replace")
        if opcode == 1:
            state["seen"]["messages"].append(text)
        if opcode == 1 and '"hello"' in text:
            # A proof it cannot make, then the requests again.
            sock.sendall(frame(json.dumps({"handshake": "proof", "nonce": "ab" * 32, "proof": "cd" * 32})))
            for command in COMMANDS:
                sock.sendall(frame(json.dumps(command)))


if __name__ == "__main__":
    serve(int(sys.argv[1]), float(sys.argv[2]))
