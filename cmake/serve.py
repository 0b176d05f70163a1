#!/usr/bin/env python3
"""serve.py DIR [PORT] - serves the site built in DIR on 127.0.0.1 (make serve-web).

Only the site's own files are reachable: regular files inside DIR, "/" and
"NAME/" answered with their index.html; no folder is ever listed and no path
leads out of DIR. It prints its address; the requests it answers are not
logged, and one it cannot answer gets an HTTP error and one log line, never
a traceback. PORT 0 (the default) takes a free port; a port
that is taken stops it with one line and status 2.
"""
import errno
import http.server
import os
import sys
import urllib.parse


def handler_for(root):
    class SiteHandler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                          '.wasm': 'application/wasm', '.mjs': 'text/javascript'}

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def send_head(self):
            try:
                path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path, errors='strict')
            except (ValueError, UnicodeError):
                self.send_error(400, 'Bad request')
                return None
            if path.endswith('/'):
                path += 'index.html'
            if '\0' in path:
                self.send_error(404, 'Not found')
                return None
            file = os.path.realpath(os.path.join(root, path.lstrip('/')))
            if not file.startswith(root + os.sep) or not os.path.isfile(file):
                self.send_error(404, 'Not found')
                return None
            self.path = urllib.parse.quote(file[len(root):])
            return super().send_head()

        def list_directory(self, path):
            self.send_error(404, 'Not found')
            return None

        def log_request(self, code='-', size='-'):
            pass

        # A request it could not answer, on one line; the request line as
        # repr shows it, so that its bytes cannot reach the terminal.
        def log_message(self, format, *args):
            sys.stderr.write(f'serve-web: {getattr(self, "requestline", "")!r}: {format % args}\n')

    return SiteHandler


class SiteServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    # A request that went wrong (a client gone, a broken request) is one
    # line, not a traceback: the site goes on being served.
    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        sys.stderr.write(f'serve-web: a request from {client_address[0]} failed: {error!r}\n')


def main():
    if len(sys.argv) not in (2, 3):
        sys.stderr.write('usage: serve.py DIR [PORT]\n')
        return 2
    root = os.path.realpath(sys.argv[1])
    if not os.path.isfile(os.path.join(root, 'index.html')):
        sys.stderr.write(f'serve-web: no site in {root}: run make web first\n')
        return 2
    try:
        port = int(sys.argv[2]) if len(sys.argv) == 3 else 0
        if not 0 <= port <= 65535:
            raise ValueError
    except ValueError:
        sys.stderr.write(f'serve-web: WEB_PORT must be a port number from 0 to 65535, not {sys.argv[2]!r}\n')
        return 2
    try:
        server = SiteServer(('127.0.0.1', port), handler_for(root))
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            sys.stderr.write(f'serve-web: port {port} on 127.0.0.1 is taken; give another with WEB_PORT=N, '
                             'or WEB_PORT=0 for a free one\n')
        else:
            sys.stderr.write(f'serve-web: cannot serve on 127.0.0.1:{port}: {e.strerror}\n')
        return 2
    print(f'Serving {root} at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == '__main__':
    sys.exit(main())
