#!/usr/bin/env python3
"""A small HTTP/1.0 server on a loopback address for the WinInet tests.

Serves fixed resources, and can leave out the Content-Length, answer 404 and
close a response early. The setup served at /updr2/ver/TessalySetup.exe is
chosen by a request to /control/setup/<name>, from the files in the folder
given with --setups. Binds only loopback addresses and stops by itself after
--lifetime seconds, or at once on a request to /control/stop.
"""
import argparse
import http.server
import ipaddress
import os
import sys
import threading

BIG = bytes((i * 7) % 251 for i in range(100000))
RESOURCES = {
    "/text": (200, b"first line\r\nsecond line\r\n", True),
    "/big": (200, BIG, True),
    "/nolength": (200, b"no length here\r\n", False),
    "/empty": (200, b"", True),
    "/missing": (404, b"<html><body>Not Found</body></html>", True),
    "/maltag.dat": (200, b"zebra\r\nAlpha\nbeta\rzebra\r\n", True),
    "/maltagEx.dat": (200, b"microsoft\r\nadobe\r\n", True),
    "/updr2/infoT.txt": (200, b"Veltrane\r\n20.1.2016\r\nNews\r\n", True),
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    setups = None
    current_setup = None

    def log_message(self, fmt, *args):  # quiet
        pass

    def send_body(self, status, body, with_length=True, length=None):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        if with_length:
            self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        path = self.path
        if path == "/control/stop":
            self.send_body(200, b"stopping")
            threading.Thread(target=self.server.shutdown, daemon=True).start()
            return
        if path.startswith("/control/setup/"):
            name = os.path.basename(path[len("/control/setup/"):])
            Handler.current_setup = os.path.join(Handler.setups, name) if Handler.setups else None
            self.send_body(200, b"ok")
            return
        if path == "/short":
            # Promises 1000 bytes, sends 10 and closes.
            self.send_body(200, b"0123456789", length=1000)
            self.close_connection = True
            return
        if path == "/updr2/ver/TessalySetup.exe":
            if not Handler.current_setup or not os.path.isfile(Handler.current_setup):
                self.send_body(404, b"no setup")
                return
            with open(Handler.current_setup, "rb") as f:
                self.send_body(200, f.read())
            return
        status, body, with_length = RESOURCES.get(path, (404, b"<html>Not Found</html>", True))
        self.send_body(status, body, with_length)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=80)
    parser.add_argument("--setups", default=None)
    parser.add_argument("--lifetime", type=float, default=300)
    args = parser.parse_args()
    if not ipaddress.ip_address(args.address).is_loopback:
        sys.exit("only loopback addresses")
    Handler.setups = args.setups
    server = http.server.ThreadingHTTPServer((args.address, args.port), Handler)
    timer = threading.Timer(args.lifetime, server.shutdown)
    timer.daemon = True
    timer.start()
    print("listening", flush=True)
    server.serve_forever()
    timer.cancel()


if __name__ == "__main__":
    main()
