#!/usr/bin/env python3
# A scripted stand-in for "codex app-server": JSON-RPC lines without a "jsonrpc" member. It logs
# its command line and every line it reads to $HOME/codex-log.jsonl and plays
# $HOME/codex-script.json: answers per method ("ok", "error", "silent" or a result object) and,
# per "turn/start", a list of steps (notifications, server requests, waits for their answers).
import json, os, signal, sys, time

home = os.environ["HOME"]
log_path = os.path.join(home, "codex-log.jsonl")

def load():
    try:
        with open(os.path.join(home, "codex-script.json")) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}

script = load()

def log(entry):
    entry["pid"] = os.getpid()
    with open(log_path, "a") as f:
        f.write(json.dumps(entry) + "\n")

log({"argv": sys.argv[1:], "env": {k: os.environ.get(k) for k in ["VOSTREL_MCP_TOKEN", "VOSTREL_AGENT_TAG"]}, "cwd": os.getcwd()})
start = script.get("start", {})
for line in start.get("stderr", []):
    sys.stderr.write(line + "\n")
    sys.stderr.flush()
if start.get("ignoreTerm"):
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
if "exit" in start:
    sys.exit(start["exit"])

def emit(obj):
    sys.stdout.write(json.dumps(obj, separators=(",", ":")) + "\n")
    sys.stdout.flush()

state = {"thread": script.get("threadId", "thr_1"), "turn": 0}
pending = []
awaiting = None

def substitute(value):
    if isinstance(value, str):
        return value.replace("$THREAD", state["thread"]).replace("$TURN", "turn_%d" % state["turn"])
    if isinstance(value, list):
        return [substitute(v) for v in value]
    if isinstance(value, dict):
        return {k: substitute(v) for k, v in value.items()}
    return value

def play():
    global awaiting
    while pending and awaiting is None:
        step = pending.pop(0)
        if "out" in step:
            emit(substitute(step["out"]))
        elif "raw" in step:
            sys.stdout.write(step["raw"] + "\n")
            sys.stdout.flush()
        elif "stderr" in step:
            sys.stderr.write(step["stderr"] + "\n")
            sys.stderr.flush()
        elif "sleep" in step:
            time.sleep(step["sleep"])
        elif "exit" in step:
            sys.exit(step["exit"])
        elif "await" in step:
            awaiting = step["await"]

for raw in sys.stdin:
    try:
        msg = json.loads(raw)
    except ValueError:
        log({"bad": raw})
        continue
    log({"in": msg})
    if "method" not in msg:
        if awaiting is not None and msg.get("id") == awaiting:
            awaiting = None
            play()
        continue
    method = msg["method"]
    if "id" not in msg:
        continue
    answers = load().get("answers", {})
    behaviour = answers.get(method, "ok")
    if behaviour == "silent":
        continue
    if behaviour == "error":
        emit({"id": msg["id"], "error": {"code": -32600, "message": "refused"}})
        continue
    result = behaviour if isinstance(behaviour, dict) else {}
    if method == "account/read" and behaviour == "ok":
        result = {"account": {"type": "chatgpt"}, "requiresOpenaiAuth": True}
    if method == "thread/resume" and behaviour == "ok":
        state["thread"] = msg.get("params", {}).get("threadId", state["thread"])
    if method == "thread/start" and behaviour == "ok":
        result = {"thread": {"id": state["thread"]}}
    if method == "turn/start":
        state["turn"] += 1
        if behaviour == "ok":
            result = {"turn": {"id": "turn_%d" % state["turn"], "status": "inProgress"}}
    emit({"id": msg["id"], "result": substitute(result)})
    if method == "turn/start":
        turns = script.get("turns", [])
        if state["turn"] - 1 < len(turns):
            pending.extend(turns[state["turn"] - 1])
        play()
    if method == "turn/interrupt":
        pending[:] = list(script.get("onInterrupt", []))
        awaiting = None
        play()

if start.get("ignoreTerm"):
    while True:
        time.sleep(1)
