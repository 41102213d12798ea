"""Drives PindoCrashHost under the crash supervisor, as the editor runs, and checks what the user
sees of it: exit codes, the supervisor's lines on standard error, the one supervised child, what
the child's own children inherit, dumps on request, and that nothing is signalled once reaped.

Usage: crash_supervisor_runs.py <PindoCrashHost>"""

import fcntl
import glob
import os
import re
import signal
import subprocess
import sys
import tempfile
import termios
import time

HOST = sys.argv[1]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def environment(unset=(), **extra):
    env = {k: v for k, v in os.environ.items() if not k.startswith("VORNA_") and k not in unset}
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    env.update(extra)
    return env


def start(storage, *arguments, unset=(), **extra):
    return subprocess.Popen([HOST, "--supervise", "--storage=" + storage, *arguments], env=environment(unset, **extra),
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def wait_ready(process):
    line = process.stdout.readline()
    check(line.startswith("ready "), f"no ready line: {line!r}")


def children(pid):
    result = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True)
    return [int(p) for p in result.stdout.split()]


def supervisor_lines(stderr):
    return [line for line in stderr.splitlines() if line.startswith("[crash-reporter] ")]


def dialogs(lines):
    return [line for line in lines if line.startswith("[crash-reporter] report dialog (script): ")]


def pending(storage):
    return len(glob.glob(os.path.join(storage, "Crashpad", "pending", "*.dmp")))


def script(folder, *lines):
    path = os.path.join(folder, "answers")
    with open(path, "w") as file:
        file.write("\n".join(lines) + "\n")
    return path


def user_files(storage, tmp):
    """A settings file holding a key in the storage folder and a log file where the editor keeps its logs."""
    with open(os.path.join(storage, "Settings.yaml"), "w") as file:
        file.write("ApiKey: sk-not-for-reports\n")
    logs = os.path.join(tmp, f"PindoEngine-{os.getuid()}", "Logs")
    os.makedirs(logs, mode=0o700)
    with open(os.path.join(logs, "VORNA.log"), "w") as file:
        file.write("[12:00:00] VORNA: started\n")


def check_crash_report(storage, name):
    pictures = glob.glob(os.path.join(storage, "CrashReports", "capture-crash-*.png"))
    check(len(pictures) == 1 and open(pictures[0], "rb").read(4) == b"\x89PNG", f"{name}: capture pictures {pictures}")
    archives = glob.glob(os.path.join(storage, "CrashReports", "Crash-PindoCrashHost-*.zip"))
    if len(archives) != 1:
        check(False, f"{name}: report archives {archives}")
        return
    listing = subprocess.run(["unzip", "-l", archives[0]], capture_output=True, text=True).stdout
    names = [line.split()[-1] for line in listing.splitlines() if re.search(r"\d\d:\d\d\s+\S", line)]
    check(any(n.endswith("/CrashInfo.yaml") for n in names), f"{name}: no CrashInfo.yaml in\n{listing}")
    check(any("/Logs/" in n and not n.endswith("/") for n in names), f"{name}: no Logs/ file in\n{listing}")
    check(not any("/Config/" in n for n in names), f"{name}: Config/ in\n{listing}")
    info = subprocess.run(["unzip", "-p", archives[0], "*/CrashInfo.yaml"], capture_output=True, text=True).stdout
    check("\nSignal: 11\n" in info and "\nSignalName: SIGSEGV\n" in info and "\nMinidump: " in info, f"{name}: CrashInfo.yaml\n{info}")


def run_table():
    # (arguments, what is done to the running host, first supervisor line or None, dialogs, exit code)
    cases = [
        (["--exit=0"], None, None, [], 0),
        (["--exit=3"], None, None, [], 3),
        (["--sleep=30"], "kill-child", "[crash-reporter] child crashed with code 9", ["Crash, signal 9"], 1),
        (["--crash=segv"], None, "[crash-reporter] child signalled crash, showing dialog immediately", ["Crash, signal 11"], 1),
        (["--sleep=30"], "term-supervisor", None, [], 143),
    ]
    for arguments, action, line, expected_dialogs, code in cases:
        with tempfile.TemporaryDirectory() as storage, tempfile.TemporaryDirectory() as tmp:
            user_files(storage, tmp)
            answers = script(tmp, "description I pressed play", "consent yes", "answer report")
            process = start(storage, *arguments, TMPDIR=tmp, VORNA_CRASH_DIALOG_SCRIPT=answers)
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
            shown = dialogs(lines)
            check(len(shown) == len(expected_dialogs) and all(d in s for d, s in zip(expected_dialogs, shown)),
                  f"{name}: dialogs {shown}")
            if "--crash=segv" in arguments:
                check(pending(storage) == 1, f"{name}: {pending(storage)} dumps")
                check_crash_report(storage, name)


def run_headless_crash():
    """No display, terminal or script: nothing blocks, one line names the dump, the exit is a crash's."""
    with tempfile.TemporaryDirectory() as storage:
        process = start(storage, "--crash=segv", unset=("DISPLAY", "WAYLAND_DISPLAY"))
        _, stderr = process.communicate(timeout=60)
        lines = supervisor_lines(stderr)
        dump = glob.glob(os.path.join(storage, "Crashpad", "pending", "*.dmp"))
        check(process.returncode == 1, f"headless segv: exit {process.returncode}")
        named = [l for l in lines if "no report dialog available" in l]
        check(len(named) == 1 and len(dump) == 1 and dump[0] in named[0], f"headless segv: {lines}")


def run_terminal_interrupt():
    """Ctrl-C on the terminal reaches the supervisor and its child at once: the supervisor must not
    send a second SIGINT, which would end a program that closes gracefully on the first."""
    master, slave = os.openpty()

    def take_terminal():
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    with tempfile.TemporaryDirectory() as storage:
        answers = script(storage, "answer dismiss")
        process = subprocess.Popen([HOST, "--supervise", "--storage=" + storage, "--graceful", "--sleep=30"],
                                   env=environment(VORNA_CRASH_DIALOG_SCRIPT=answers), stdin=slave, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True, start_new_session=True, preexec_fn=take_terminal)
        os.close(slave)
        wait_ready(process)
        time.sleep(0.3)
        os.write(master, b"\x03")
        stdout, stderr = process.communicate(timeout=30)
        os.close(master)
        check(process.returncode == 0 and "closing on signal" in stdout and not supervisor_lines(stderr),
              f"Ctrl-C: exit {process.returncode}, output {stdout!r}\n{stderr}")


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

        # SIGUSR1 adds one pending dump and the host lives on, sent to the host or to the pid the
        # user started (the supervisor passes it on).
        process = start(storage, "--sleep=5")
        wait_ready(process)
        child = children(process.pid)[0]
        for target, name in ((child, "host"), (process.pid, "supervisor")):
            before = pending(storage)
            os.kill(target, signal.SIGUSR1)
            deadline = time.time() + 5
            while pending(storage) == before and time.time() < deadline:
                time.sleep(0.05)
            check(pending(storage) == before + 1, f"SIGUSR1 to the {name} did not add one dump")
            check(process.poll() is None, f"SIGUSR1 to the {name}: the supervisor ended")
        process.communicate(timeout=30)
        check(process.returncode == 0, f"after SIGUSR1: exit {process.returncode}")

        # A problem report: the supervisor takes a screenshot, asks for a dump, which the host writes
        # and answers, and shows the Manual dialog with both.
        before = pending(storage)
        answers = script(storage, "answer dismiss")
        process = start(storage, "--report-problem", "--sleep=6", VORNA_CRASH_DIALOG_SCRIPT=answers)
        _, stderr = process.communicate(timeout=60)
        shown = dialogs(supervisor_lines(stderr))
        check(len(shown) == 1 and "Manual," in shown[0] and "] Capture #1" in shown[0] and "] Screenshot #1" in shown[0]
              and "outcome Manual" in shown[0], f"--report-problem: {shown}")
        check(pending(storage) == before + 1, "--report-problem: expected the requested dump")
        check(process.returncode == 0, f"--report-problem: exit {process.returncode}")


def run_no_kill_after_reap():
    if subprocess.run(["which", "strace"], capture_output=True).returncode != 0:
        return
    with tempfile.TemporaryDirectory() as storage:
        trace = os.path.join(storage, "trace")
        answers = script(storage, "answer dismiss")
        result = subprocess.run(["strace", "-f", "-o", trace, "-e", "trace=kill,wait4,waitid", HOST, "--supervise",
                                 "--storage=" + storage, "--crash=segv"], env=environment(VORNA_CRASH_DIALOG_SCRIPT=answers),
                                stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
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
run_headless_crash()
run_terminal_interrupt()
run_supervised_child_checks()
run_no_kill_after_reap()
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("crash supervisor runs behave")
