"""The audit-file form in a real browser: headless Chromium fills it in, sends it and downloads
the archive, driven through its debugging pipe.

usage: audit_form.py PORT PASSWORD FOLDER
Leaves FOLDER/form.png (the page as shown) and FOLDER/generate.zip. Exits 0 when the download
completed, 77 when Chromium cannot start here.
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import time

port, password, folder = sys.argv[1], sys.argv[2], sys.argv[3]
browser = shutil.which("chromium") or shutil.which("chromium-browser")
if browser is None:
    print("no chromium")
    sys.exit(77)

def give_pipes(reading, writing):
    """The browser reads its commands on descriptor 3 and writes on 4; any other is closed."""
    # Out of the way first, so that neither lands on the other's number.
    reading, writing = os.dup(reading), os.dup(writing)
    os.dup2(reading, 3)
    os.dup2(writing, 4)
    for number in (3, 4):
        os.set_inheritable(number, True)


to_browser_read, to_browser = os.pipe()
from_browser, from_browser_write = os.pipe()
process = subprocess.Popen(
    [browser, "--headless=new", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
     "--user-data-dir=" + os.path.join(folder, "profile"), "--window-size=800,700",
     "about:blank"],
    close_fds=False,
    preexec_fn=lambda: give_pipes(to_browser_read, from_browser_write),
    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(to_browser_read)
os.close(from_browser_write)
pending = b""
next_id = 0
session = None
deadline = time.time() + 60


def receive():
    global pending
    while b"\0" not in pending:
        chunk = os.read(from_browser, 65536)
        if not chunk:
            print("chromium ended")
            sys.exit(77)
        pending += chunk
    message, pending = pending.split(b"\0", 1)
    return json.loads(message)


def send(method, params=None, wait_for=None):
    """Sends a command and answers its result, or the first event named `wait_for`."""
    global next_id
    next_id += 1
    message = {"id": next_id, "method": method, "params": params or {}}
    if session and not method.startswith(("Target.", "Browser.")):
        message["sessionId"] = session
    os.write(to_browser, json.dumps(message).encode() + b"\0")
    while time.time() < deadline:
        answer = receive()
        if wait_for is None and answer.get("id") == next_id:
            if "error" in answer:
                print("error:", method, answer["error"])
                sys.exit(1)
            return answer["result"]
        if wait_for is not None and answer.get("method") == wait_for:
            return answer["params"]
    print("no answer to", method)
    sys.exit(1)


def wait_event(name, condition=lambda params: True):
    while time.time() < deadline:
        answer = receive()
        if answer.get("method") == name and condition(answer["params"]):
            return answer["params"]
    print("no event", name)
    sys.exit(1)


try:
    target = send("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    login = base64.b64encode(f"gastrel:{password}".encode()).decode()
    send("Network.enable")
    send("Network.setExtraHTTPHeaders", {"headers": {"Authorization": "Basic " + login}})
    send("Page.enable")
    send("Browser.setDownloadBehavior",
         {"behavior": "allow", "downloadPath": folder, "eventsEnabled": True})
    send("Page.navigate", {"url": f"http://127.0.0.1:{port}/saf-t/"})
    wait_event("Page.loadEventFired")
    shot = send("Page.captureScreenshot", {"format": "png"})
    with open(os.path.join(folder, "form.png"), "wb") as picture:
        picture.write(base64.b64decode(shot["data"]))
    title = send("Runtime.evaluate", {"expression": "document.title", "returnByValue": True})
    if title["result"].get("value") != "Formulário SAFT":
        print("title:", title)
        sys.exit(1)
    send("Runtime.evaluate", {"expression": """
        document.getElementById('start_date').value = '2024-01-01';
        document.getElementById('end_date').value = '2024-01-31';
        document.getElementById('send').click();"""})
    wait_event("Browser.downloadProgress", lambda params: params["state"] == "completed")
    names = os.listdir(folder)
    if "generate.zip" not in names:
        print("downloaded:", names)
        sys.exit(1)
    print("ok")
finally:
    process.kill()
