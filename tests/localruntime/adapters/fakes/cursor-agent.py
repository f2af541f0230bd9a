#!/usr/bin/env python3
# A scripted stand-in for "cursor-agent acp": JSON-RPC 2.0 lines. It logs its command line and
# every line it reads to $HOME/cursor-log.jsonl and plays $HOME/cursor-script.json: answers per
# method ("ok", "error", an error code, "silent" or a result object) and, per "session/prompt",
# steps (updates, agent requests, waits for their answers, {"reply": result} for the prompt).
import json, os, signal, sys, time

home = os.environ["HOME"]
log_path = os.path.join(home, "cursor-log.jsonl")

def load():
    try:
        with open(os.path.join(home, "cursor-script.json")) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}

script = load()

def log(entry):
    entry["pid"] = os.getpid()
    with open(log_path, "a") as f:
        f.write(json.dumps(entry) + "\n")

log({"argv": sys.argv[1:], "env": {k: os.environ.get(k) for k in ["NO_OPEN_BROWSER", "VOSTREL_MCP_TOKEN"]}})
start = script.get("start", {})
if start.get("ignoreTerm"):
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
if "exit" in start:
    sys.exit(start["exit"])

def emit(obj):
    obj["jsonrpc"] = "2.0"
    sys.stdout.write(json.dumps(obj, separators=(",", ":")) + "\n")
    sys.stdout.flush()

state = {"session": script.get("sessionId", "sess_1"), "prompt": None, "turn": 0}
pending = []
awaiting = None

def substitute(value):
    if isinstance(value, str):
        return value.replace("$SESSION", state["session"])
    if isinstance(value, list):
        return [substitute(v) for v in value]
    if isinstance(value, dict):
        return {k: substitute(v) for k, v in value.items()}
    return value

def play():
    global awaiting
    while pending and awaiting is None:
        step = pending.pop(0)
        if "update" in step:
            emit({"method": "session/update", "params": {"sessionId": state["session"], "update": substitute(step["update"])}})
        elif "out" in step:
            emit(substitute(step["out"]))
        elif "reply" in step:
            if state["prompt"] is not None:
                emit({"id": state["prompt"], "result": step["reply"]})
                state["prompt"] = None
        elif "stderr" in step:
            sys.stderr.write(step["stderr"] + "\n")
            sys.stderr.flush()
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
    if method == "session/cancel":
        pending[:] = list(script.get("onCancel", []))
        awaiting = None
        play()
        continue
    if "id" not in msg:
        continue
    behaviour = load().get("answers", {}).get(method, "ok")
    if behaviour == "silent":
        continue
    if behaviour == "error" or isinstance(behaviour, int):
        code = behaviour if isinstance(behaviour, int) else -32603
        emit({"id": msg["id"], "error": {"code": code, "message": "refused"}})
        continue
    if method == "session/prompt":
        state["prompt"] = msg["id"]
        turns = script.get("turns", [])
        if state["turn"] < len(turns):
            pending.extend(turns[state["turn"]])
        state["turn"] += 1
        play()
        continue
    result = behaviour if isinstance(behaviour, dict) else {}
    if method == "session/new" and behaviour == "ok":
        result = {"sessionId": state["session"], "configOptions": script.get("configOptions", [])}
    if method == "session/load" and behaviour == "ok":
        state["session"] = msg["params"]["sessionId"]
        for step in script.get("replay", []):
            emit({"method": "session/update", "params": {"sessionId": state["session"], "update": step}})
        result = {"configOptions": script.get("configOptions", [])}
    emit({"id": msg["id"], "result": result})

if start.get("ignoreTerm"):
    while True:
        time.sleep(1)
