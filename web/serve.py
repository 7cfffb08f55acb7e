#!/usr/bin/env python3
"""Serves the web build (build/web) for a browser on this machine or, with --host, on the network.

The page is cross-origin isolated (COOP same-origin, COEP require-corp), which the game's threads
need, and the program is sent as application/wasm. A browser isolates only a secure page: one on
localhost, or over HTTPS. So --host serves HTTPS, with a certificate of this machine's own made
once (openssl) and kept in ~/.cache/korvane/web-certificate; the phone asks once to trust it.
"""

import argparse
import http.server
import os
import pathlib
import socket
import ssl
import subprocess
import sys


class GameFiles(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        # A new build is fetched at the next load, never an old one from the cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def network_address():
    """This machine's address on its network: the one a route to the outside leaves from."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        try:
            probe.connect(("192.0.2.1", 9))  # no packet is sent for a datagram socket
            return probe.getsockname()[0]
        except OSError:
            return socket.gethostbyname(socket.gethostname())


def certificate(address):
    folder = pathlib.Path.home() / ".cache" / "korvane" / "web-certificate"
    cert, key = folder / f"{address}.pem", folder / f"{address}.key"
    if not cert.exists():
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3650",
             "-subj", "/CN=Korvane on this machine", "-addext", f"subjectAltName=IP:{address}",
             "-keyout", str(key), "-out", str(cert)],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default="build/web", help="the web build (build/web)")
    parser.add_argument("--port", type=int, default=0, help="the port (default: a free one)")
    parser.add_argument("--host", action="store_true",
                        help="serve on the network (HTTPS), for a phone on the same network")
    parser.add_argument("--verbose", action="store_true", help="print every request")
    options = parser.parse_args()
    folder = pathlib.Path(options.folder)
    if not (folder / "korvane.wasm").exists():
        sys.exit(f"serve: {folder}/korvane.wasm is missing: build it with scripts/web-build")

    bind = "0.0.0.0" if options.host else "127.0.0.1"
    handler = lambda *args: GameFiles(*args, directory=str(folder))  # noqa: E731
    server = http.server.ThreadingHTTPServer((bind, options.port), handler)
    server.verbose = options.verbose
    port = server.server_address[1]
    if options.host:
        address = network_address()
        cert, key = certificate(address)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        url = f"https://{address}:{port}/"
        print(f"Korvane on the network: open {url} on a phone on the same network", flush=True)
        print("(the certificate is this machine's own: accept it once on the phone)", flush=True)
    else:
        url = f"http://127.0.0.1:{port}/"
        print(f"Korvane: open {url}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
