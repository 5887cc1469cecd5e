#!/usr/bin/env python3
"""A small https server for the launcher update tests: https_server.py CERT KEY ROOT
Serves the files of ROOT on 127.0.0.1 (a free port, printed as the first line of output), plus:
  /slow/NAME       the file, 512 bytes every 0.2 s
  /paced/NAME      the file, 64 KiB every 10 ms
  /redirect/PATH   a redirect to the plain-http address of PATH
Ends when its standard input closes."""
import http.server
import os
import ssl
import sys
import threading
import time

cert, key, root = sys.argv[1], sys.argv[2], sys.argv[3]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_file(self, name, chunk=None, pause=0):
        path = os.path.join(root, os.path.basename(name))
        if not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, 'rb') as f:
            data = f.read()
        self.send_response(200)
        self.send_header('Content-Type', 'application/octet-stream')
        if not chunk:
            self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        try:
            if chunk:
                for i in range(0, len(data), chunk):
                    self.wfile.write(data[i:i + chunk])
                    self.wfile.flush()
                    time.sleep(pause)
            else:
                self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def do_GET(self):
        p = self.path.split('?')[0]
        if p.startswith('/slow/'):
            self.send_file(p[6:], 512, 0.2)
        elif p.startswith('/paced/'):
            self.send_file(p[7:], 65536, 0.01)
        elif p.startswith('/redirect/'):
            self.send_response(302)
            self.send_header('Location', 'http://127.0.0.1:%d/%s' % (self.server.server_port, p[10:]))
            self.send_header('Content-Length', '0')
            self.end_headers()
        else:
            self.send_file(p[1:])


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


srv = Server(('127.0.0.1', 0), Handler)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
print(srv.server_port, flush=True)
threading.Thread(target=srv.serve_forever, daemon=True).start()
sys.stdin.read()
