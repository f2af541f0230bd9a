#!/usr/bin/env python3
# A scripted stand-in for the Claude Code command line in stream-json mode. It logs its command
# line, chosen environment variables and every line it reads to $HOME/claude-log.jsonl, and plays
# the script in $HOME/claude-script.json (see the adapter tests for its steps).
import json, os, signal, sys, time

home = os.environ["HOME"]
log_path = os.path.join(home, "claude-log.jsonl")
script = {}
try:
    with open(os.path.join(home, "claude-script.json")) as f:
        script = json.load(f)
except FileNotFoundError:
    pass

def log(entry):
    entry["pid"] = os.getpid()
    with open(log_path, "a") as f:
        f.write(json.dumps(entry) + "\n")

args = sys.argv[1:]
session = ""
for flag in ("--session-id", "--resume"):
    if flag in args:
        session = args[args.index(flag) + 1]
watched = ["PATH", "VOSTREL_MCP_TOKEN", "CLAUDE_CODE_DISABLE_BACKGROUND_TASKS", "CLAUDE_CODE_AUTO_COMPACT_WINDOW", "VOSTREL_AGENT_TAG"]
log({"argv": args, "env": {k: os.environ.get(k) for k in watched}, "cwd": os.getcwd()})

start = script.get("start", {})
starts = 0
try:
    with open(os.path.join(home, "claude-starts")) as f:
        starts = int(f.read() or 0)
except FileNotFoundError:
    pass
with open(os.path.join(home, "claude-starts"), "w") as f:
    f.write(str(starts + 1))
if "--resume" in args and script.get("failResume"):
    sys.stderr.write(script.get("resumeError", "No conversation found with session ID: %s" % session) + "\n")
    sys.exit(1)
for line in start.get("stderr", []):
    sys.stderr.write(line + "\n")
    sys.stderr.flush()
if start.get("ignoreTerm"):
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
if "exit" in start:
    sys.exit(start["exit"])
if start.get("flood"):
    chunk = "x" * 65536
    while True:
        try:
            sys.stdout.write(chunk)
            sys.stdout.flush()
        except BrokenPipeError:
            sys.exit(0)

def emit(obj):
    sys.stdout.write(json.dumps(obj, separators=(",", ":")) + "\n")
    sys.stdout.flush()

def substitute(value, ctx):
    if isinstance(value, str):
        for key, rep in ctx.items():
            value = value.replace(key, rep)
        return value
    if isinstance(value, list):
        return [substitute(v, ctx) for v in value]
    if isinstance(value, dict):
        return {k: substitute(v, ctx) for k, v in value.items()}
    return value

pending = []      # steps still to play
awaiting = None   # request id of a control_response the script waits for
ctx = {"$SESSION": session, "$UUID": ""}
turn_index = 0
user_uuids = []

def play():
    global awaiting
    while pending and awaiting is None:
        step = pending.pop(0)
        if "out" in step:
            emit(substitute(step["out"], ctx))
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
        elif "flood" in step:
            sys.stdout.write("y" * step["flood"])
            sys.stdout.flush()

def answer(request_id, behaviour, response=None):
    if behaviour == "silent":
        return
    if behaviour == "error":
        emit({"type": "control_response", "response": {"subtype": "error", "request_id": request_id, "error": "refused"}})
    else:
        emit({"type": "control_response", "response": {"subtype": "success", "request_id": request_id, "response": response or {}}})

for raw in sys.stdin:
    raw = raw.rstrip("\n")
    try:
        msg = json.loads(raw)
    except ValueError:
        log({"bad": raw})
        continue
    log({"in": msg})
    kind = msg.get("type")
    if kind == "control_request":
        subtype = msg.get("request", {}).get("subtype")
        # Read afresh, so a test can change the answers of a running child.
        try:
            with open(os.path.join(home, "claude-script.json")) as f:
                control = json.load(f).get("control", {})
        except (OSError, ValueError):
            control = script.get("control", {})
        answer(msg.get("request_id"), control.get(subtype, "ok"))
        if subtype == "interrupt":
            ctx["$UUID"] = user_uuids[-1] if user_uuids else ""
            pending[:] = list(script.get("onInterrupt", []))
            awaiting = None
            play()
    elif kind == "control_response":
        if awaiting is not None and msg.get("response", {}).get("request_id") == awaiting:
            awaiting = None
            play()
    elif kind == "user":
        user_uuids.append(msg.get("uuid", ""))
        ctx["$UUID"] = msg.get("uuid", "")
        ctx["$UUIDS"] = ",".join(user_uuids)
        turns = script.get("turns", [])
        if turn_index < len(turns):
            pending.extend(turns[turn_index])
        turn_index += 1
        play()

if start.get("ignoreTerm"):
    while True:
        time.sleep(1)
