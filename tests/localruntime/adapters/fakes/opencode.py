#!/usr/bin/env python3
# A stand-in for `opencode serve`: prints its loopback address, checks the Basic credentials and
# the "directory" query item on every request, answers the REST calls of the own harness and
# plays a per-test script of server-sent events. Reads $HOME/opencode-script.json and logs every
# request as one JSON line to $HOME/opencode-log.jsonl.
import base64, json, os, queue, signal, stat, sys, threading, time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit, parse_qs

HOME = os.environ.get("HOME", ".")
try:
    with open(os.path.join(HOME, "opencode-script.json")) as f:
        SCRIPT = json.load(f)
except FileNotFoundError:
    SCRIPT = {}
LOG = os.path.join(HOME, "opencode-log.jsonl")
sys.stderr = open(os.path.join(HOME, "opencode-stderr.txt"), "a")
LOCK = threading.Lock()

def log(entry):
    with LOCK:
        with open(LOG, "a") as f:
            f.write(json.dumps(entry) + "\n")

PASSWORD = os.environ.get("OPENCODE_SERVER_PASSWORD", "")
EXPECTED_AUTH = "Basic " + base64.b64encode(("opencode:" + PASSWORD).encode()).decode()
CWD = os.getcwd()
subscribers = []          # queues of open event streams
permission_replies = queue.Queue()
turns = list(SCRIPT.get("turns", []))
mcp_answers = list(SCRIPT.get("mcp", []))
known_sessions = set(SCRIPT.get("sessions", []))
state = {"prompts": 0}
prompt_arrived = threading.Condition()

def broadcast(line):
    with LOCK:
        targets = list(subscribers)
    for q in targets:
        q.put(line)

def substitute(value, prompt, session):
    text = json.dumps(value).replace("$PROMPT", prompt).replace("$SESSION", session)
    return json.loads(text)

def play(steps, prompt, session):
    for step in steps:
        if "sleep" in step:
            time.sleep(step["sleep"])
        elif "event" in step:
            event = substitute(step["event"], prompt, session)
            broadcast("event: message\ndata: " + json.dumps(event) + "\n\n")
        elif "raw" in step:
            broadcast(step["raw"].replace("$PROMPT", prompt).replace("$SESSION", session))
        elif "waitPermissionReply" in step:
            try:
                permission_replies.get(timeout=20)
            except queue.Empty:
                pass
        elif "waitPrompts" in step:
            with prompt_arrived:
                prompt_arrived.wait_for(lambda: state["prompts"] >= step["waitPrompts"], timeout=20)
        elif "close" in step:
            broadcast(None)
        elif "exit" in step:
            os._exit(3)

class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body):
        data = json.dumps(body).encode() if not isinstance(body, (bytes, bytearray)) else bytes(body)
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def handle_any(self, method):
        parts = urlsplit(self.path)
        query = parse_qs(parts.query)
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        try:
            body = json.loads(raw) if raw else None
        except ValueError:
            body = "not json"
        authorized = self.headers.get("Authorization") == EXPECTED_AUTH
        directory = query.get("directory", [None])
        log({"method": method, "path": parts.path, "directory": directory, "directoryMatches": directory == [CWD],
             "authorized": authorized, "contentType": self.headers.get("Content-Type"), "body": body})
        if not authorized:
            return self.answer(401, {"error": "unauthorized"})
        path = parts.path.lstrip("/")
        if path == "api/info" and method == "GET":
            return self.answer(SCRIPT.get("infoStatus", 200), {"version": "fake"})
        if path == "api/mcp" and method == "GET":
            answer = mcp_answers.pop(0) if len(mcp_answers) > 1 else (mcp_answers[0] if mcp_answers else {"data": []})
            return self.answer(200, answer)
        if path == "api/event" and method == "GET":
            return self.stream()
        if path == "api/session" and method == "POST":
            if "createAnswer" in SCRIPT:
                return self.answer(200, SCRIPT["createAnswer"])
            new_id = SCRIPT.get("createIds", ["ses_new1"])[min(len(known_sessions), len(SCRIPT.get("createIds", ["x"])) - 1)]
            known_sessions.add(new_id)
            return self.answer(200, {"data": {"id": new_id}})
        segments = path.split("/")
        if segments[:2] == ["api", "session"] and len(segments) == 3 and method == "GET":
            if segments[2] in known_sessions:
                return self.answer(200, {"data": {"id": segments[2]}})
            return self.answer(SCRIPT.get("fetchStatus", 404), {"error": "missing"})
        if segments[:2] == ["api", "session"] and len(segments) == 4 and method == "POST":
            session, action = segments[2], segments[3]
            if action == "model":
                return self.answer(SCRIPT.get("modelStatus", 200), {"data": True})
            if action == "prompt":
                with prompt_arrived:
                    state["prompts"] += 1
                    prompt_arrived.notify_all()
                status = SCRIPT.get("promptStatus", 200)
                self.answer(status, {"data": True})
                if status == 200:
                    steps = turns.pop(0) if turns else []
                    prompt = body.get("id", "") if isinstance(body, dict) else ""
                    threading.Thread(target=play, args=(steps, prompt, session), daemon=True).start()
                return
            if action == "interrupt":
                self.answer(200, {"data": True})
                broadcast("data: " + json.dumps({"type": "session.execution.interrupted", "data": {"sessionID": session}}) + "\n\n")
                return
        if segments[:2] == ["api", "session"] and len(segments) == 6 and segments[3] == "permission" and segments[5] == "reply":
            self.answer(200, {"data": True})
            permission_replies.put(body)
            return
        if segments[:3] == ["api", "experimental", "session"] and method == "DELETE":
            return self.answer(200, {"data": True})
        return self.answer(404, {"error": "no route"})

    def stream(self):
        q = queue.Queue()
        with LOCK:
            subscribers.append(q)
        self.send_response(200)
        self.send_header("Content-Type", "text/event-stream")
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(b": connected\n\n")
        self.wfile.flush()
        for step in SCRIPT.get("onEvents", []):
            if "sleep" in step:
                time.sleep(step["sleep"])
            elif "raw" in step:
                self.wfile.write(step["raw"].encode())
                self.wfile.flush()
            elif "flood" in step:
                chunk = b"x" * 65536
                for _ in range(step["flood"] // 65536):
                    self.wfile.write(chunk)
                self.wfile.flush()
            elif "close" in step:
                self.close_connection = True
                return
        try:
            while True:
                line = q.get()
                if line is None:
                    break
                self.wfile.write(line.encode())
                self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            pass
        finally:
            with LOCK:
                if q in subscribers:
                    subscribers.remove(q)
        self.close_connection = True

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")

    def do_DELETE(self):
        self.handle_any("DELETE")

def main():
    if SCRIPT.get("ignoreTerm"):
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
    mode = stat.S_IMODE(os.fstat(1).st_mode)
    env = {k: v for k, v in os.environ.items() if k != "OPENCODE_SERVER_PASSWORD"}
    log({"start": sys.argv[1:], "cwd": CWD, "stdoutMode": mode, "stdinIsNull": os.path.realpath("/proc/self/fd/0") == "/dev/null",
         "env": env, "hasPassword": len(PASSWORD) == 72})
    if SCRIPT.get("exitAtOnce"):
        print("http://127.0.0.1:1 starting", flush=True)
        sys.exit(1)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    port = server.server_address[1]
    preamble = SCRIPT.get("preamble", "")
    if preamble:
        sys.stdout.write(preamble)
    if SCRIPT.get("preambleBytes"):
        sys.stdout.write("x" * SCRIPT["preambleBytes"])
    time.sleep(SCRIPT.get("addressDelay", 0))
    host = SCRIPT.get("printHost", "127.0.0.1")
    if SCRIPT.get("printAddress", True):
        sys.stdout.write("opencode server listening on http://%s:%d\n" % (host, port))
    sys.stdout.flush()
    server.serve_forever()

main()
