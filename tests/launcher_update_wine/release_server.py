"""A small release server for the update tests, on localhost only.
Serves the files of a folder, plus:
  /status/N        answers with status N
  /redirect/NAME   302 to /NAME
  /cut/NAME        declares NAME's full length, sends half of it and closes
  /big             4 MiB + 1 bytes
Writes the port it listens on to the file given as its second argument and
stops by itself after the number of seconds given as its third. With a
certificate chain and its key (PEM files) as fourth and fifth arguments it
speaks https."""
import http.server
import os
import ssl
import sys
import threading

root = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, length=None):
        self.send_response(200)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.lstrip("/")
        if path.startswith("status/"):
            self.send_response(int(path[7:]))
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path.startswith("redirect/"):
            self.send_response(302)
            self.send_header("Location", "/" + path[9:])
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "big":
            self.send_body(b"x" * (4 * 1024 * 1024 + 1))
        elif path.startswith("cut/"):
            body = open(os.path.join(root, path[4:]), "rb").read()
            self.send_body(body[: len(body) // 2], len(body))
            self.close_connection = True
        elif os.path.isfile(os.path.join(root, path)):
            self.send_body(open(os.path.join(root, path), "rb").read())
        else:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
if len(sys.argv) > 5:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[4], sys.argv[5])
    server.socket = context.wrap_socket(server.socket, server_side=True)
with open(sys.argv[2] + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(sys.argv[2] + ".tmp", sys.argv[2])
threading.Timer(float(sys.argv[3]), server.shutdown).start()
server.serve_forever()
