#!/usr/bin/env python3
"""A day at a member organisation's office, in the real program, on a screen of its own.

The program runs under its own Xvfb and window manager and gets real key and mouse events from xdotool, as a clerk
would give them: an empty working folder, the first run's choice, a restart, a fee item, a member with a charge plan,
the batch charge, a payment settled automatically, its receipt exported to PDF, then the backup and the end of the
day. After each save the stored rows are read back from a copy of the store, opened read-only; the receipt is read
with pdftotext, and at the end the backup's copy of the store is read too.

usage: day_in_the_program.py PROGRAM OUTPUT_FOLDER [LAST_STEP]
A failure leaves a picture of the screen, failure.png, in OUTPUT_FOLDER. With LAST_STEP the day ends after that step
with a picture of the screen, LAST_STEP.png: a help in writing the next step.
"""

import ctypes
import os
import re
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SCREEN = (1280, 800)
PATIENCE = 20  # seconds that any one thing may take to appear
PROGRAM_TITLE = "翠嶺ERP管理系統"
MESSAGE = "訊息視窗"  # a message with one button
QUESTION = "選擇視窗"  # a question with 是(Y) and 否(N)

# What the clerk types in the day that no key of a US keyboard gives.
TYPED = "常年會費王小明一"

# Where a clerk clicks on this screen: the member panel's hot spots and icons, the system menu's pad of member work,
# and buttons that have no access key.
PANEL = {
    "members": (84, 230),
    "batch charge": (432, 230),
    "payments": (868, 230),
    "fee items": (432, 430),
    "backup": (1157, 768),
}
MEMBERS_MENU = (318, 28)
MEMBER_PLANS_PAGE = (432, 181)  # the member form's page 收費方式
BRING_IN = (221, 291)  # the batch charge's 帶入資料
SELECT_ALL = (286, 291)  # and its 全選
SAVE_BATCH = (1061, 692)  # and its save
BRING_IN_CHARGES = (155, 418)  # the payment's 帶入資料
SETTLE_AUTOMATICALLY = (235, 418)  # and its 自動沖帳
EXPORT_PDF = (665, 90)  # the report viewer's PDF
CLOSE_VIEWER = (1236, 90)  # and its 結束


class DayFailed(Exception):
    pass


def ends_with_this_driver():
    """Run in each child before it starts: the child is sent SIGTERM when the driver dies, however it dies."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def wait_until(what, check, patience=PATIENCE):
    """Polls `check` until it gives something true, and gives that; fails after `patience` seconds."""
    deadline = time.monotonic() + patience
    while True:
        found = check()
        if found:
            return found
        if time.monotonic() > deadline:
            raise DayFailed(f"waited {patience} s in vain for {what}")
        time.sleep(0.05)


class Screen:
    """An Xvfb display of its own with openbox on it. Its frame buffer is a file, so a failure can be pictured."""

    def __init__(self, scratch):
        self.frames = os.path.join(scratch, "frames")
        os.mkdir(self.frames)
        reader, writer = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp",
             "-fbdir", self.frames],
            pass_fds=[writer], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=ends_with_this_driver)
        self.manager = None
        os.close(writer)
        try:
            with os.fdopen(reader) as announced:
                number = announced.readline().strip()
            if not number:
                raise DayFailed("Xvfb did not start")
            self.env = dict(os.environ, DISPLAY=":" + number, XDG_RUNTIME_DIR=scratch)
            self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL, preexec_fn=ends_with_this_driver)
            # openbox counts the desktops once it manages the screen.
            wait_until("the window manager", lambda: self.xdotool("get_num_desktops", check=False))
        except BaseException:
            self.stop()
            raise

    def give_keys_for(self, text):
        """Binds each character of `text` that no key gives to a free key of its own, before the program starts.

        xdotool otherwise rebinds a spare key for each such character as it types it, and a program that reads the
        new binding late takes the old one and loses the character."""
        keymap = os.path.join(self.frames, "keymap.xkb")
        subprocess.run(["xkbcomp", "-w", "0", self.env["DISPLAY"], keymap], env=self.env, check=True,
                       capture_output=True)
        with open(keymap) as source:
            description = source.read()
        symbols_at = description.index("xkb_symbols")
        keycodes = description[description.index("xkb_keycodes"):description.index("xkb_types")]
        bound = set(re.findall(r"key\s+<([^>]+)>", description[symbols_at:]))
        aliased = set(re.findall(r"alias\s+<([^>]+)>", keycodes))
        free = [name for name in re.findall(r"^\s+<([^>]+)> = \d+;", keycodes, re.M)
                if name not in bound and name not in aliased and name.startswith("I")]
        characters = sorted({character for character in text if ord(character) > 0x7f})
        if len(characters) > len(free):
            raise DayFailed(f"{len(characters)} characters to type and only {len(free)} free keys")
        bindings = "".join(f"    key <{key}> {{ [ U{ord(character):04X} ] }};\n"
                           for key, character in zip(free, characters))
        end = description.index("\n};", symbols_at) + 1
        with open(keymap, "w") as target:
            target.write(description[:end] + bindings + description[end:])
        subprocess.run(["xkbcomp", "-w", "0", keymap, self.env["DISPLAY"]], env=self.env, check=True,
                       capture_output=True)

    def stop(self):
        for process in (self.manager, self.server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def xdotool(self, *arguments, check=True):
        result = subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise DayFailed(f"xdotool {' '.join(arguments)}: {result.stderr.strip()}")
        return result.stdout.strip() if result.returncode == 0 else None

    def visible_window(self, title):
        """The shown window whose title is exactly `title`, or None."""
        found = self.xdotool("search", "--onlyvisible", "--name", f"^{title}$", check=False)
        return found.split()[-1] if found else None

    def active_title(self):
        return self.xdotool("getactivewindow", "getwindowname", check=False) or ""

    def frame(self):
        with open(os.path.join(self.frames, "Xvfb_screen0"), "rb") as source:
            return source.read()

    def settle(self):
        """Waits until the screen shows the same twice in a row: the program has drawn what the last input did."""
        last = [None]

        def same():
            time.sleep(0.1)
            shown = zlib.crc32(self.frame())
            unchanged, last[0] = shown == last[0], shown
            return unchanged

        wait_until("the screen to settle", same)

    def picture(self, path):
        """Writes the screen as a PNG file."""
        data = self.frame()
        header = struct.unpack(">25I", data[:100])
        header_size, width, height, line_bytes, colours = header[0], header[4], header[5], header[12], header[19]
        start = header_size + colours * 12
        rows = []
        for y in range(height):
            line = data[start + y * line_bytes:start + y * line_bytes + width * 4]
            pixels = bytearray(width * 3)
            pixels[0::3], pixels[1::3], pixels[2::3] = line[2::4], line[1::4], line[0::4]
            rows.append(b"\0" + bytes(pixels))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as target:
            target.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                         chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))


class Clerk:
    """Starts the program in the office folder and works in it with keys and clicks."""

    def __init__(self, screen, program, office):
        self.screen = screen
        self.program = program
        self.office = office
        self.process = None

    def start(self):
        self.process = subprocess.Popen([self.program], cwd=self.office, env=self.screen.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        preexec_fn=ends_with_this_driver)
        # The frame takes the whole screen before it is clicked, so that every spot is where it belongs.
        wait_until("the program's frame, maximised and active", self._frame_is_ready)
        self.screen.settle()

    def _frame_is_ready(self):
        if self.process.poll() is not None:
            raise DayFailed(f"the program ended at its start with status {self.process.returncode}")
        if not self.screen.active_title().startswith(PROGRAM_TITLE):
            return False
        geometry = self.screen.xdotool("getactivewindow", "getwindowgeometry", "--shell", check=False) or ""
        values = dict(line.split("=", 1) for line in geometry.splitlines() if "=" in line)
        return int(values.get("WIDTH", 0)) >= SCREEN[0] and int(values.get("HEIGHT", 0)) >= SCREEN[1] - 40

    def ended(self, patience=PATIENCE):
        """Waits for the program to end and gives its exit status."""
        try:
            return self.process.wait(patience)
        except subprocess.TimeoutExpired:
            raise DayFailed("the program did not end")

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def keys(self, *keys):
        self.screen.xdotool("key", "--delay", "40", *keys)

    def type(self, text):
        self.screen.xdotool("type", "--delay", "40", text)

    def click(self, spot):
        x, y = PANEL[spot] if isinstance(spot, str) else spot
        self.screen.xdotool("mousemove", str(x), str(y), "click", "1")
        # The pointer leaves, so that no tooltip hides what comes next.
        self.screen.xdotool("mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1))
        self.screen.settle()

    def answer(self, title, *keys):
        """Waits for the dialog `title` to be the active window, presses `keys` in it and waits for it to go."""
        window = wait_until(f"the dialog {title}", lambda: self.screen.active_title() == title
                            and self.screen.visible_window(title))
        self.keys(*keys)
        wait_until(f"the dialog {title} to close", lambda: self.screen.visible_window(title) != window)


class Office:
    """The working folder, and its stores read through a copy so that the program's locks are never touched."""

    def __init__(self, folder):
        self.folder = folder

    def rows(self, sql, database="ZV", folder=None):
        source = os.path.join(folder or self.folder, "data", database + ".sqlite")
        if not os.path.exists(source):
            return []
        with tempfile.TemporaryDirectory() as aside:
            copy = os.path.join(aside, "copy.sqlite")
            shutil.copyfile(source, copy)
            connection = sqlite3.connect(f"file:{copy}?mode=ro", uri=True)
            try:
                return connection.execute(sql).fetchall()
            except sqlite3.DatabaseError:  # Not yet made, or copied in the middle of a write: read again.
                return []
            finally:
                connection.close()


class Day:
    def __init__(self, program, scratch):
        self.screen = Screen(scratch)
        self.office = Office(os.path.join(scratch, "office"))
        os.mkdir(self.office.folder)
        self.clerk = Clerk(self.screen, program, self.office.folder)
        try:
            self.screen.give_keys_for(TYPED)
        except BaseException:
            self.screen.stop()
            raise

    def expect_rows(self, what, sql, expected):
        """Waits for the store to hold `expected`; a failure tells what it holds instead."""
        try:
            wait_until(what, lambda: self.office.rows(sql) == expected)
        except DayFailed:
            raise DayFailed(f"{what}: the store holds {self.office.rows(sql)} in place of {expected}")

    def first_run_chooses_the_member_panel(self):
        self.clerk.start()
        # The choice offers the customer panel and then the member panel.
        self.clerk.keys("Tab", "Tab", "space")
        self.clerk.answer(MESSAGE, "Return")
        status = self.clerk.ended()
        if status != 0:
            raise DayFailed(f"the first run ended with status {status}")

    def restart(self):
        self.clerk.start()

    def fee_item(self):
        self.clerk.click("fee items")
        self.clerk.keys("alt+e")
        self.clerk.type("A01")
        self.clerk.keys("Tab")
        self.clerk.type("常年會費")
        self.clerk.keys("Tab", "alt+s")
        self.clerk.answer(MESSAGE, "Return")
        self.clerk.keys("alt+c")
        self.expect_rows("the fee item", "select itemno, itemname from costi", [("A01", "常年會費")])

    def member_with_a_plan(self):
        self.clerk.click("members")
        self.clerk.keys("alt+a")
        self.screen.settle()
        # From the member class past the card number to the name.
        self.clerk.keys("Tab", "Tab")
        self.clerk.type("王小明")
        self.clerk.click(MEMBER_PLANS_PAGE)
        self.clerk.type("A01")
        self.clerk.keys("Tab")
        self.screen.settle()
        self.clerk.type("1200")
        self.clerk.keys("Tab")
        self.clerk.type("一")  # The first frequency that begins so: 一年一次.
        self.clerk.keys("Tab")
        self.clerk.type("3")
        self.clerk.keys("Tab")
        self.clerk.type("15")
        self.clerk.keys("Tab", "alt+s")
        self.clerk.answer(QUESTION, "alt+n")  # Saved; no further member.
        self.clerk.keys("alt+c")
        self.expect_rows("the member", "select ctmno, ctmname from ctm", [("M00001", "王小明")])
        self.expect_rows("the member's plan",
                         "select ctmno, line_no, itemno, amount, plantype, planmonth, planday from mebplani",
                         [("M00001", 1, "A01", "1200", "一年一次", 3, 15)])
        self.screen.settle()

    def batch_charge(self):
        self.clerk.click("batch charge")
        # From the first member number past the other bounds and the member class to the frequency.
        self.clerk.keys("Tab", "Tab", "Tab", "Tab", "Tab")
        self.clerk.type("一")
        self.clerk.keys("Tab")
        self.clerk.click(BRING_IN)
        self.clerk.click(SELECT_ALL)
        self.clerk.click(SAVE_BATCH)
        self.clerk.answer(QUESTION, "alt+n")  # Saved; no further batch, and the form closes.
        year = time.localtime().tm_year
        self.expect_rows("the batch's slip", "select ctmno, tamount from charge", [("M00001", "1200")])
        self.expect_rows("the batch's line", "select ctmno, itemno, amount, exdate, payamo from chargei",
                         [("M00001", "A01", "1200", f"{year}-03-15", "0")])

    def payment(self):
        self.clerk.click("payments")
        self.clerk.keys("alt+a")
        self.screen.settle()
        # From the payment date past its calendar to the member.
        self.clerk.keys("Tab", "Tab")
        self.clerk.type("M00001")
        self.clerk.keys("Tab")
        self.screen.settle()
        self.clerk.type("1200")
        self.clerk.keys("Tab")
        self.clerk.click(BRING_IN_CHARGES)
        # The charges due this year, from its first day to its last, in the calendar of the Republic.
        year = time.localtime().tm_year - 1911
        self.clerk.keys("Tab", "Tab", "ctrl+a")
        self.clerk.type(f"{year:04}.01.01")
        self.clerk.keys("Tab", "ctrl+a")
        self.clerk.type(f"{year:04}.12.31")
        self.clerk.keys("Tab", "space")  # 確定
        self.screen.settle()
        self.clerk.click(SETTLE_AUTOMATICALLY)
        self.clerk.keys("F3")
        self.clerk.answer(QUESTION, "alt+n")  # Saved; no further payment.
        self.clerk.keys("alt+c")
        self.expect_rows("the payment", "select cashino, ctmno, totpay, cashno from paycharge",
                         [("P00001", "M00001", "1200", "A00001")])
        self.expect_rows("the settled line", "select tradeno, payamo, clsmark from chargei", [("C00001", "1200", 1)])
        self.expect_rows("the cash voucher", "select tradeno, tpricea from cash", [("A00001", "1200")])
        self.expect_rows("the voucher's line", "select itemno, tpricea from cashi", [("A01", "1200")])

    def receipt_to_pdf(self):
        self.clerk.click(MEMBERS_MENU)
        self.clerk.keys(*["Down"] * 15, "Return")  # 費用收據列印處理
        self.screen.settle()
        self.clerk.keys("alt+t")
        self.screen.settle()
        self.clerk.click(EXPORT_PDF)
        self.clerk.keys("ctrl+a")
        self.clerk.type("receipt.pdf")
        self.clerk.keys("alt+g")
        receipt = os.path.join(self.office.folder, "receipt.pdf")
        text = wait_until("the receipt's PDF", lambda: os.path.exists(receipt) and self.pdf_text(receipt))
        year = time.localtime().tm_year - 1911
        for said in ("收 據", "茲收到 王小明 會員(代號 M00001)", "P00001", f"常年會費 {year:04}.03.15 1,200",
                     "合計 新台幣 壹仟貳佰圓整"):
            if said not in text:
                raise DayFailed(f"the receipt does not say {said}: {text}")
        self.clerk.click(CLOSE_VIEWER)
        self.clerk.keys("alt+h")  # 結束離開

    @staticmethod
    def pdf_text(path):
        """The text of a whole PDF file, or None while it is not yet whole."""
        result = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True)
        return " ".join(result.stdout.split()) if result.returncode == 0 and result.stdout.strip() else None

    def backup_and_end_of_day(self):
        self.clerk.click("backup")
        self.clerk.answer(QUESTION, "alt+y")  # The weekday folders are made at the first backup.
        self.clerk.answer(MESSAGE, "Return")
        status = self.clerk.ended()
        if status != 0:
            raise DayFailed(f"the program ended with status {status}")

    def check_the_backup(self):
        # The backup goes to the folder of its weekday, 1 for Monday, among the seven that the first one makes.
        root = os.path.join(self.office.folder, "drives", "c", "NV_BACK", "NV_QZV50")
        filled = [day for day in sorted(os.listdir(root)) if os.listdir(os.path.join(root, day))]
        if sorted(os.listdir(root)) != [str(day) for day in range(1, 8)] or len(filled) != 1:
            raise DayFailed(f"the backup folders are {sorted(os.listdir(root))}, of which {filled} hold a copy")
        copy = os.path.join(root, filled[0])
        if not os.path.isfile(os.path.join(copy, "SYSINIT.OVL")):
            raise DayFailed(f"the backup has no settings: {sorted(os.listdir(copy))}")
        for sql, expected in [("select itemno, itemname from costi", [("A01", "常年會費")]),
                              ("select ctmno, ctmname from ctm", [("M00001", "王小明")]),
                              ("select tradeno, payamo, clsmark from chargei", [("C00001", "1200", 1)]),
                              ("select cashino, totpay, cashno from paycharge", [("P00001", "1200", "A00001")])]:
            rows = self.office.rows(sql, folder=copy)
            if rows != expected:
                raise DayFailed(f"the backup gives {rows} in place of {expected} for {sql}")

    def steps(self):
        return [self.first_run_chooses_the_member_panel, self.restart, self.fee_item, self.member_with_a_plan,
                self.batch_charge, self.payment, self.receipt_to_pdf, self.backup_and_end_of_day,
                self.check_the_backup]

    def stop(self):
        self.clerk.stop()
        self.screen.stop()


def main():
    program, output = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    last_step = sys.argv[3] if len(sys.argv) > 3 else None
    os.makedirs(output, exist_ok=True)
    picture = os.path.join(output, "failure.png")
    if os.path.exists(picture):
        os.remove(picture)
    # A time-out of the test runner ends the driver through its cleaning up.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended from outside"))
    with tempfile.TemporaryDirectory(prefix="day-") as scratch:
        day = Day(program, scratch)
        step = None
        try:
            for step in day.steps():
                began = time.monotonic()
                step()
                print(f"{step.__name__}: {time.monotonic() - began:.1f} s", flush=True)
                if step.__name__ == last_step:
                    day.screen.picture(os.path.join(output, last_step + ".png"))
                    break
        except Exception as failure:
            day.screen.picture(picture)
            print(f"FAILED in {step.__name__}: {failure}\nthe screen: {picture}", flush=True)
            return 1
        finally:
            day.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
