"""Drives PindoCrashHost under the crash supervisor, as the editor runs, and checks what the user
sees of it: exit codes, the supervisor's lines on standard error, the one supervised child, what
the child's own children inherit, dumps on request, and that nothing is signalled once reaped.

Usage: crash_supervisor_runs.py <PindoCrashHost>"""

import glob
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

HOST = sys.argv[1]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def environment(**extra):
    env = {k: v for k, v in os.environ.items() if not k.startswith("VORNA_")}
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    env.update(extra)
    return env


def start(storage, *arguments, **extra):
    return subprocess.Popen([HOST, "--supervise", "--storage=" + storage, *arguments], env=environment(**extra),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def wait_ready(process):
    line = process.stdout.readline()
    check(line.startswith("ready "), f"no ready line: {line!r}")


def children(pid):
    result = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True)
    return [int(p) for p in result.stdout.split()]


def supervisor_lines(stderr):
    return [line for line in stderr.splitlines() if line.startswith("[crash-reporter] ")]


def pending(storage):
    return len(glob.glob(os.path.join(storage, "Crashpad", "pending", "*.dmp")))


def run_table():
    # (arguments, what is done to the running host, first supervisor line or None, exit code)
    cases = [
        (["--exit=0"], None, None, 0),
        (["--exit=3"], None, None, 3),
        (["--sleep=30"], "kill-child", "[crash-reporter] child crashed with code 9", 1),
        (["--crash=segv"], None, "[crash-reporter] child signalled crash, showing dialog immediately", 1),
        (["--sleep=30"], "term-supervisor", None, 143),
    ]
    for arguments, action, line, code in cases:
        with tempfile.TemporaryDirectory() as storage:
            process = start(storage, *arguments)
            wait_ready(process)
            if action == "kill-child":
                for child in children(process.pid):
                    os.kill(child, signal.SIGKILL)
            elif action == "term-supervisor":
                time.sleep(0.3)
                process.send_signal(signal.SIGTERM)
            _, stderr = process.communicate(timeout=60)
            lines = supervisor_lines(stderr)
            name = " ".join(arguments) + (f" + {action}" if action else "")
            check(process.returncode == code, f"{name}: exit {process.returncode}, expected {code}\n{stderr}")
            if line is None:
                check(not lines, f"{name}: unexpected supervisor lines {lines}")
            else:
                check(lines[:1] == [line], f"{name}: supervisor lines {lines}")
                # exactly one dialog: one "no dialog" line naming the dump
                check(sum("report not made" in l for l in lines) == 1, f"{name}: dialogs {lines}")
            if "--crash=segv" in arguments:
                check(pending(storage) == 1, f"{name}: {pending(storage)} dumps")


def run_supervised_child_checks():
    with tempfile.TemporaryDirectory() as storage:
        process = start(storage, "--sleep=3")
        wait_ready(process)
        check(len(children(process.pid)) == 1, "supervised: expected one child")
        process.communicate(timeout=30)
        process = start(storage, "--sleep=3", VORNA_CRASH_DETECTION="0")
        wait_ready(process)
        check(len(children(process.pid)) == 0, "VORNA_CRASH_DETECTION=0: expected no child")
        process.communicate(timeout=30)

        # A program the host starts inherits neither the hand-over variables nor the pipes.
        process = start(storage, "--run-child")
        stdout, _ = process.communicate(timeout=30)
        check("VORNA_" not in stdout, "grandchild sees VORNA_ variables:\n" + stdout)
        fd_lines = [l for l in stdout.splitlines() if re.search(r" \d+ -> pipe:", l)]
        inherited = [l for l in fd_lines if not re.search(r" [012] -> pipe:", l)]
        ours = {os.readlink(f"/proc/self/fd/{fd}") for fd in os.listdir("/proc/self/fd") if os.path.exists(f"/proc/self/fd/{fd}")}
        check(all(l.split(" -> ")[1] in ours for l in inherited), "grandchild holds the supervisor's pipes:\n" + "\n".join(inherited))

        # SIGUSR1 adds one pending dump and the host lives on.
        process = start(storage, "--sleep=5")
        wait_ready(process)
        before = pending(storage)
        child = children(process.pid)[0]
        os.kill(child, signal.SIGUSR1)
        deadline = time.time() + 5
        while pending(storage) == before and time.time() < deadline:
            time.sleep(0.05)
        check(pending(storage) == before + 1, "SIGUSR1 did not add one dump")
        check(process.poll() is None, "host ended after SIGUSR1")
        process.communicate(timeout=30)
        check(process.returncode == 0, f"after SIGUSR1: exit {process.returncode}")

        # A problem report: the supervisor asks for a dump, which the host writes and answers.
        before = pending(storage)
        process = start(storage, "--report-problem", "--sleep=6")
        _, stderr = process.communicate(timeout=60)
        lines = supervisor_lines(stderr)
        check(any("problem report" in l and "Capture #1" in l for l in lines), f"--report-problem: {lines}")
        check(pending(storage) == before + 1, "--report-problem: expected the requested dump")


def run_no_kill_after_reap():
    if subprocess.run(["which", "strace"], capture_output=True).returncode != 0:
        return
    with tempfile.TemporaryDirectory() as storage:
        trace = os.path.join(storage, "trace")
        result = subprocess.run(["strace", "-f", "-o", trace, "-e", "trace=kill,wait4,waitid", HOST, "--supervise",
                                 "--storage=" + storage, "--crash=segv"], env=environment(), capture_output=True, text=True, timeout=120)
        check(result.returncode == 1, f"strace segv: exit {result.returncode}")
        reaped = set()
        for line in open(trace):
            wait = re.search(r"wait(?:4|id)\(.*\) = (\d+)", line)
            if wait and int(wait.group(1)) > 0:
                reaped.add(int(wait.group(1)))
            sent = re.search(r"kill\((\d+),", line)
            if sent:
                check(int(sent.group(1)) not in reaped, "kill after reap: " + line.strip())


run_table()
run_supervised_child_checks()
run_no_kill_after_reap()
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("crash supervisor runs behave")
