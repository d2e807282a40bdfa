#!/usr/bin/python3
"""The page in headless Chromium, driven over its DevTools protocol: the examples made into the
demo, a packed and a fab panel, each download byte for byte what the native command line writes,
and a bad project's message in #status.

    python3 browser_test.py WEB_BUILD NATIVE_ZBCOMBINE EXAMPLES

Debian's python3-websocket speaks the protocol; nothing comes from outside the distribution."""

import functools
import http.server
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import websocket

SKIPPED = 77


class Browser:
    """One headless Chromium and one page in it, over a flat protocol session."""

    def __init__(self, profile, downloads):
        self.process = subprocess.Popen(
            [shutil.which("chromium") or "chromium", "--headless=new", "--no-sandbox",
             "--disable-gpu", "--no-first-run", "--remote-debugging-address=127.0.0.1",
             "--remote-debugging-port=0", "--user-data-dir=" + str(profile), "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        address = None
        for line in self.process.stderr:
            if "DevTools listening on" in line:
                address = line.split("listening on", 1)[1].strip()
                break
        if not address:
            raise RuntimeError("chromium did not open its DevTools port")
        threading.Thread(target=lambda: [None for _ in self.process.stderr], daemon=True).start()
        self.socket = websocket.create_connection(address, timeout=60)
        self.next_id = 0
        self.events = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=str(downloads),
                  eventsEnabled=True)
        self.call("Page.enable", session=True)
        self.call("Runtime.enable", session=True)

    def call(self, method, session=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        self.socket.send(json.dumps(message))
        while True:
            answer = json.loads(self.socket.recv())
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(method + ": " + answer["error"]["message"])
                return answer.get("result", {})
            self.events.append(answer)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression,
                           awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError("page script failed: " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, seconds=60):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise TimeoutError("waited in vain for " + expression)

    def status(self):
        return self.evaluate("document.getElementById('status').textContent")

    def open(self, url):
        self.call("Page.navigate", session=True, url=url)
        self.wait_for("document.getElementById('status')?.textContent === 'Ready.'")

    def choose_files(self, paths):
        root = self.call("DOM.getDocument", session=True)["root"]["nodeId"]
        node = self.call("DOM.querySelector", session=True, nodeId=root, selector="#files")["nodeId"]
        self.call("DOM.setFileInputFiles", session=True, nodeId=node, files=[str(p) for p in paths])

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def downloaded(folder, name, seconds=60):
    path = folder / name
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if path.exists() and not list(folder.glob("*.crdownload")):
            data = path.read_bytes()
            path.unlink()
            return data
        time.sleep(0.05)
    raise TimeoutError("no download of " + name)


def main():
    web_build, native, examples = (pathlib.Path(a).resolve() for a in sys.argv[1:4])
    if not (web_build / "zbcombine.js").exists():
        print("no web build in %s: run `make web` first" % web_build)
        return SKIPPED
    server = serve(web_build)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="zb-browser-") as scratch:
        scratch = pathlib.Path(scratch)
        downloads = scratch / "downloads"
        downloads.mkdir()
        browser = Browser(scratch / "profile", downloads)
        try:
            browser.open(url)
            browser.evaluate("document.getElementById('try-examples').click()")
            browser.wait_for("document.getElementById('status').textContent.startsWith('Loaded')")
            panels = [
                ("demo panel", "columns", "", []),
                ("packed panel", "pack", "document.getElementById('allow-turns').checked = true;",
                 ["--pack", "--allow-turns"]),
                ("fab panel", "fab", "document.getElementById('allow-turns').checked = false;",
                 ["--fab"]),
            ]
            for name, mode, setup, options in panels:
                expected = subprocess.run([str(native), "demo.zbq", *options, "-o", "-"],
                                          cwd=examples, capture_output=True, check=True).stdout
                started = time.monotonic()
                browser.evaluate(
                    "document.querySelector('input[name=mode][value=%s]').click(); %s"
                    "document.getElementById('make').click()" % (mode, setup))
                got = downloaded(downloads, "panel.zbd")
                seconds = time.monotonic() - started
                if got == expected:
                    print("ok   %s (%d bytes, %.2f s from the click to the download; %s)"
                          % (name, len(got), seconds, browser.status().splitlines()[0]))
                else:
                    failures += 1
                    print("FAIL %s: the download differs from zbcombine's output (%d against %d "
                          "bytes); status: %s" % (name, len(got), len(expected), browser.status()))

            # A project the layout program would not open: the command line's own message.
            bad = scratch / "broken.zbd"
            bad.write_bytes(b"PCB layout file\nnot a header\n")
            native_run = subprocess.run([str(native), str(bad), "-o", str(scratch / "p.zbd")],
                                        capture_output=True, text=True)
            message = native_run.stderr.strip().replace(str(scratch), "/work")
            browser.open(url)
            browser.choose_files([bad])
            browser.wait_for("document.getElementById('status').textContent.startsWith('Loaded')")
            browser.evaluate("document.getElementById('make').click()")
            browser.wait_for("document.getElementById('status').classList.contains('error')")
            if native_run.returncode == 1 and browser.status() == message:
                print("ok   bad project's message: " + message)
            else:
                failures += 1
                print("FAIL bad project: #status says %r, zbcombine %r" % (browser.status(), message))
        finally:
            browser.close()
            server.shutdown()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
