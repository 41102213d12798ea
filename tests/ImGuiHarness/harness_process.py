"""A harness program run in the background for the screen checks: its output collected line by line
and, when it takes commands, its standard input open for them."""
import re
import subprocess
import threading
import time


class HarnessProcess:
    def __init__(self, command, env, commands=True):
        self.commands = commands
        self.process = subprocess.Popen(command, env=env, stdin=subprocess.PIPE if commands else None, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        self.lines = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line.rstrip("\n"))

    def find(self, pattern, timeout=60, start=0):
        """(index, match) of the first line from `start` the pattern matches; (None, None) at the time-out
        or once the program has ended without printing one."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            ended = self.process.poll() is not None and not self.reader.is_alive()
            for index in range(start, len(self.lines)):
                match = re.search(pattern, self.lines[index].strip())
                if match:
                    return index, match
            if ended:
                break
            time.sleep(0.05)
        return None, None

    def wait_for(self, pattern, timeout=60):
        return self.find(pattern, timeout)[1]

    def send(self, text):
        try:
            self.process.stdin.write(text + "\n")
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError):
            pass

    def finish(self, timeout=60):
        """The exit status, after asking a program that takes commands to quit; None when it had to be killed."""
        if self.commands:
            self.send("quit")
        try:
            self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None
        self.reader.join(timeout=10)
        return self.process.returncode

    def text(self):
        return "\n".join(self.lines)
