#!/usr/bin/env python3
"""Works out, from the written rules, the report, the console text and the exit
status that qvn gives for one Cabrillo log (two command-line arguments, no
country file: Sweepstakes, the name contests, CQ-WPX and IARU-HF).

usage: expected-from-rules.py LOG OUTDIR   writes OUTDIR/report.txt,
OUTDIR/console.txt and OUTDIR/status.
"""
import struct
import sys

BANNER = "Quorvane           (Version 10g)           by Zelvoric\n"
URL = "https://quorvane.org"


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def pct_single(count, total):
    return 0.0 if total == 0 else f32(count * 100.0 / total)


def pct_double(count, total):
    return 0.0 if total == 0 else count * 100.0 / total


def begins(name, kw):
    return name[:len(kw)] == kw


class Fatal(Exception):
    pass


class Run:
    def __init__(self):
        self.con = []
        self.rep = []
        self.contest = ""
        self.category = ""
        self.cabversion = 2
        self.singleop = 0
        self.multi2 = 0
        self.dx = 0
        self.multiband = 0
        self.multimode = 0
        self.qsorecords = 0
        self.hourprefixes = [0] + [(s + 21) % 24 for s in range(1, 54)]
        self.hbt = [[0] * 8 for _ in range(56)]
        self.tx0hbt = [[0] * 8 for _ in range(56)]
        self.tx1hbt = [[0] * 8 for _ in range(56)]
        self.minuterates = [0] * 4401
        self.mult = []  # [key, row]
        self.multrow0 = [0] * 8
        self.names = []
        self.tx0 = b""
        self.tx1 = b""
        self.tx0net = 0
        self.tx1net = 0
        self.prec = dict((c, 0) for c in "ABQMUS")
        self.checks = [0] * 101
        self.areas = [0] * 11
        self.letters = [0] * 12
        self.sheet = []  # [call, markers[0..6]]
        self.sheetidx = {}
        self.gross = self.dupes = self.net = 0
        self.hoursub = 1
        self.dayadjust = 0
        self.prior = 0
        self.f1 = self.f2 = self.f3 = 0
        self.bandchanges = self.second = 0
        self.tcs = 0
        self.lastdate = b""
        self.lasttime = 0
        self.g = dict(txfreq=b"", txmode=b"", txdate=b"", txtime=b"", txcall=b"",
                      txrst=b"", txexch=b"", rxcall=b"", rxrst=b"", rxexch=b"",
                      txxmtr=b"", txnr=b"", rxnr=b"", txprecedent=b"",
                      rxprecedent=b"", txcheck=b"", rxcheck=b"", txsection=b"",
                      rxsection=b"", txname=b"", rxname=b"", txqth=b"", rxqth=b"")
        self.width = dict(txfreq=7, txmode=3, txdate=11, txtime=7, txcall=15,
                          txrst=7, txexch=7, rxcall=15, rxrst=7, rxexch=7,
                          txxmtr=5, txnr=7, rxnr=5, txprecedent=15, rxprecedent=3,
                          txcheck=27, rxcheck=5, txsection=3, rxsection=3,
                          txname=11, rxname=11, txqth=3, rxqth=3)
        self.band = 0
        self.mode = 0

    # console and report
    def c(self, s):
        self.con.append(s)

    def r(self, s):
        self.rep.append(s)

    # ------------------------------------------------------------- scanner
    def field(self, dest, test, rule, cap=None, msg=None, first=None):
        rec = self.rec
        n = 0
        while self.col < len(rec) and rec[self.col] == 32:
            self.col += 1
        ch = rec[self.col] if self.col < len(rec) else None
        ok = True
        if test == "digit":
            ok = ch is not None and 48 <= ch <= 57
        elif test == "letter":
            ok = ch is not None and (65 <= ch <= 90 or 97 <= ch <= 122)
        elif test == "letterdigit":
            ok = ch is not None and (65 <= ch <= 90 or 97 <= ch <= 122 or 48 <= ch <= 57)
        elif test == "7bit":
            ok = ch is not None and ch < 128
        if not ok:
            self.c(first if first else "\nProbable Cabrillo File format error ...\n")
            self.c(msg % (self.col + 1))
            self.c(rec.decode("latin-1"))
            raise Fatal()
        out = bytearray()
        stored = 0
        limit = self.width.get(dest, 10 ** 9) if dest else 10 ** 9
        while self.col < len(rec):
            ch = rec[self.col]
            if rule == "digit" and not (48 <= ch <= 57):
                break
            if rule in ("word", "line", "linecr") and ch == 32:
                break
            if rule in ("line", "linecr") and ch == 10:
                break
            if rule == "linecr" and ch == 13:
                break
            if (cap is None or stored < cap) and stored < limit:
                out.append(ch)
                stored += 1
            self.col += 1
        if dest and stored > 0:
            self.g[dest] = bytes(out)
        self.n = stored
        return stored

    # ------------------------------------------------------------- records
    def qso(self, rec):
        self.rec = rec
        g = self.g
        self.col = 4
        self.field("txfreq", "digit", "digit",
                   msg="Transmit frequency was expected in position %i of the following:\n")
        nfreq = int(g["txfreq"])
        for lo, hi, b in ((27999, 29700, 6), (20999, 21450, 5), (13999, 14350, 4),
                          (6999, 7300, 3), (3499, 4000, 2), (1799, 2000, 1)):
            if lo < nfreq <= hi:
                self.band = b
                break
        self.field("txmode", None, "word")
        m2 = g["txmode"][:2]
        if m2 == b"CW":
            self.mode = 1
        elif m2 == b"PH":
            self.mode = 2
        elif m2 == b"RY":
            self.mode = 3
        self.field("txdate", None, "word")
        if self.tcs == 0:
            self.lastdate = g["txdate"]
        self.field("txtime", None, "word")
        t = g["txtime"]
        v = 0
        for ch in t:
            if 48 <= ch <= 57:
                v = v * 10 + ch - 48
            else:
                break
        val = (v // 100) * 60 + v % 100
        if self.tcs == 0:
            self.lasttime = val
            self.tcs = 1
        this = val
        if g["txdate"] != self.lastdate:
            self.lastdate = g["txdate"]
        elif this < self.lasttime:
            if self.lasttime - this > 2:
                self.c("\nThis QSO TIME is out of sequence by > 2 minutes.\n")
                self.c(rec.decode("latin-1"))
                raise Fatal()
            this = self.lasttime
        self.lasttime = this
        self.thistime = this
        self.field("txcall", None, "word")
        name = self.contest
        if begins(name, "ARRL-SS"):
            self.ss()
        elif name in ("IARU-HF",) or begins(name, "CQ-WPX"):
            self.sig()
        elif begins(name, "NAQP"):
            self.naqp()
        elif begins(name, "FIELD-DAY"):
            self.fd()
        elif begins(name, "NA-SPRINT"):
            self.sprint()
        else:
            raise NotImplementedError(name)

    def ss(self):
        g = self.g
        F = self.field
        F("txnr", "digit", "digit", msg="Transmit qso number was expected in position %i of the following QSO: record.\n")
        F("txprecedent", "letter", "word", msg="Precedent was expected in position %i of the following QSO: record.\n")
        F("txcheck", "digit", "digit", msg="SS Check was expected in position %i of the following QSO: record.\n")
        F("txsection", "letter", "word", msg="SS Section name was expected in position %i of the following QSO: record.\n")
        F("rxcall", "letterdigit", "word", msg="A received callsign was expected in position %i of the following QSO: record.\n")
        F("rxnr", "digit", "digit", msg="A received SS QSO number was expected in position %i of the following QSO: record.\n")
        F("rxprecedent", "letter", "word", msg="SS Precedent was expected in position %i of the following QSO: record.\n")
        F("rxcheck", "digit", "digit", msg="Received SS check number was expected in position %i of the following QSO: record.\n")
        F("rxsection", "letter", "line", msg="Received SS section was expected in position %i of the following QSO: record.\n")
        self.dupesheet()
        if not self.notadupe:
            return
        p = chr(g["rxprecedent"][0]).upper()
        if p in self.prec:
            self.prec[p] += 1
        else:
            self.c("Unknown precedent = %s at qso number %i\n" % (p, self.gross))
        chk = int(g["rxcheck"])
        if chk <= 99:
            self.checks[chk] += 1
        self.callarea_count()
        self.mult_tally(g["rxsection"])

    def sig(self):
        g = self.g
        F = self.field
        F("txrst", "digit", "word", cap=4, msg="Transmitted RST number was expected in position %i of the following QSO: record.\n")
        F("txexch", None, "word")
        F("rxcall", None, "word")
        F("rxrst", "digit", "word", cap=4,
          msg="Received RST number was expected in position %i of the following QSO: record.\n",
          first="\nProbable %s Cabrillo File format error ...\n" % self.contest)
        if F("rxexch", None, "line") == 0:
            self.r("\n-->Exchange missing from the following line:\n%s" % self.rec.decode("latin-1"))
            g["rxexch"] = b"00"
        if (begins(self.contest, "CQ-WW") or begins(self.contest, "CQ-160") or self.contest == "IARU-HF") \
                and len(g["rxexch"]) == 1 and 48 <= g["rxexch"][0] <= 57:
            g["rxexch"] = b"0" + g["rxexch"]
        self.dupesheet()
        if self.notadupe and self.multi2:
            F("txxmtr", None, "line")
            self.split(g["txxmtr"], True)
        if self.notadupe:
            self.callarea_count()  # no country file
        if self.notadupe and begins(self.contest, "IARU-HF"):
            self.mult_tally(g["rxexch"])
        if "MIXED" in self.category:
            self.split(g["txmode"], self.notadupe)

    def naqp(self):
        g = self.g
        F = self.field
        F("txname", "letter", "word", msg="Transmitted name was expected in position %i of the following QSO: record.\n")
        F("txqth", None, "word")
        F("rxcall", None, "word")
        F("rxname", "letter", "linecr", msg="Received name was expected in position %i of the following QSO: record.\n")
        end = self.rec[self.col] if self.col < len(self.rec) else None
        if end in (10, 13) or end is None:
            g["rxqth"] = b"DX"
        else:
            if F("rxqth", None, "linecr") == 0 or g["rxqth"][:1] in (b"0", b"1"):
                g["rxqth"] = b"DX"
        self.dupesheet()
        if self.multi2:
            F("txxmtr", None, "line")
            self.split(g["txxmtr"], self.notadupe)
        if self.notadupe:
            self.callarea_count()
            self.name_tally(g["rxname"])
            self.mult_tally(g["rxqth"])

    def sprint(self):
        g = self.g
        F = self.field
        F("txnr", "digit", "digit", msg="Transmitted QSO number was expected in position %i of the following QSO: record.\n")
        F("txname", "letter", "word", msg="Transmitted name was expected in position %i of the following QSO: record.\n")
        F("txqth", None, "word")
        F("rxcall", None, "word")
        F("rxnr", "digit", "digit", msg="Received QSO number was expected in position %i of the following QSO: record.\n")
        F("rxname", "letter", "linecr", msg="Received name was expected in position %i of the following QSO: record.\n")
        end = self.rec[self.col] if self.col < len(self.rec) else None
        if end in (10, 13) or end is None:
            g["rxqth"] = b"DX"
        else:
            if F("rxqth", None, "line") == 0 or g["rxqth"][:1] == b"\r":
                g["rxqth"] = b"DX"
        self.dupesheet()
        if self.notadupe:
            self.callarea_count()
            self.name_tally(g["rxname"])
            self.mult_tally(g["rxqth"])

    def fd(self):
        g = self.g
        F = self.field
        F("txname", "7bit", "word", msg="Transmitted category was expected in position %i of the following QSO: record.\n")
        F("txqth", None, "word")
        F("rxcall", None, "word")
        F("rxname", "7bit", "word", msg="Received category was expected in position %i of the following QSO: record.\n")
        F("rxqth", None, "line")
        self.dupesheet()
        if self.notadupe:
            self.callarea_count()
            self.mult_tally(g["rxqth"])

    # ------------------------------------------------------------- accounting
    def dupesheet(self):
        call = self.g["rxcall"]
        key = call[:12]
        bit = [0, 1, 2, 4][self.mode]
        self.notadupe = 1
        e = self.sheetidx.get(key)
        if e is not None:
            if (self.multiband == 0 and self.multimode == 0) or (e[1][self.band] & bit):
                self.dupes += 1
                self.gross += 1
                self.notadupe = 0
                return
            e[1][self.band] |= bit
            self.gross += 1
            self.net += 1
            self.hours()
            if len(call) <= 11:
                self.letters[len(call)] += 1
            return
        self.gross += 1
        self.net += 1
        self.hours()
        if len(call) <= 11:
            self.letters[len(call)] += 1
        e = [key, [0] * 7]
        e[1][self.band] |= bit
        self.sheet.append(e)
        self.sheetidx[key] = e

    def hours(self):
        thishour = self.thistime // 60
        if thishour > 23:
            slot = 54
        else:
            while self.hoursub <= 53 and self.hourprefixes[self.hoursub] != thishour:
                self.hoursub += 1
            slot = self.hoursub
        self.slot = slot
        b = self.band
        self.hbt[slot][b] += 1
        self.hbt[0][b] += 1
        self.hbt[slot][7] += 1
        itx = int(self.g["txfreq"])
        if self.singleop:
            self.f3, self.f2, self.f1 = self.f2, self.f1, itx // 1000
            if self.f1 != self.f2 and self.f2 != 0:
                self.bandchanges += 1
                if self.f1 == self.f3:
                    self.second += 1
        q = self.thistime + self.dayadjust
        if self.prior > q:
            self.dayadjust += 1440
            q += 1440
        self.prior = q
        if q <= 4400:
            self.minuterates[q] += 1

    def split(self, v, counting):
        v = v[:3]
        if self.tx0 == b"":
            self.tx0 = v
        if self.tx1 == b"" and self.tx0 != v:
            self.tx1 = v
        if counting:
            if v == self.tx0:
                self.tx0hbt[self.slot][self.band] += 1
                self.tx0hbt[0][self.band] += 1
                self.tx0hbt[self.slot][7] += 1
                self.tx0net += 1
            if v == self.tx1:
                self.tx1hbt[self.slot][self.band] += 1
                self.tx1hbt[0][self.band] += 1
                self.tx1hbt[self.slot][7] += 1
                self.tx1net += 1

    def pfx(self):
        call = self.g["rxcall"]
        if b"/" not in call:
            return call
        i = call.index(b"/")
        L = i
        after = call[i + 1:]
        S = len(after)
        if S == 0:
            return call
        if S == 1:
            d = after[0]
            if 48 <= d <= 57 and (call[:1] in (b"K", b"N", b"W") or
                                  (call[:1] == b"A" and len(call) > 1 and 65 <= call[1] <= 76)):
                return b"K" + bytes([d])
            return call
        if S == 2 and after == b"MM":
            return call[:i]
        if S == 3 and after == b"QRP":
            return call[:i]
        return after if L > S else call[:i]

    def callarea_count(self):
        p = self.pfx()
        us = p[:1] in (b"K", b"N", b"W") or (p[:1] == b"A" and len(p) > 1 and 65 <= p[1] <= 76)
        area = 10
        if us:
            for ch in p:
                if 48 <= ch <= 57:
                    area = ch - 48
                    break
        self.areas[area] += 1

    def mult_tally(self, key):
        key = key[:9]
        for e in self.mult:
            if e[0] == key:
                break
        else:
            if key == b"" and self.mult:
                raise NotImplementedError("empty key")
            e = [key, [0] * 8]
            self.mult.append(e)
        e[1][self.band] += 1
        e[1][7] += 1
        self.multrow0[self.band] += 1

    def name_tally(self, key):
        key = key[:11]
        for e in self.names:
            if e[0] == key:
                break
        else:
            e = [key, [0] * 8]
            self.names.append(e)
        e[1][self.band] += 1
        e[1][7] += 1

    # ------------------------------------------------------------- headers
    def header(self, line, kw, j):
        val = bytearray()
        k = j
        while k < len(line) and line[k] == 32:
            k += 1
        while k < len(line) and line[k] not in (10, 13):
            ch = line[k]
            if 97 <= ch <= 122:
                ch -= 32
            val.append(ch)
            k += 1
        v = val.decode("latin-1")

        def echo(fmt):
            self.r(fmt % v)
            self.c(fmt % v)
        if kw == b"CONTEST:":
            v = v[:63]
            self.contest = v
            echo("\nCONTEST: %s")
        elif kw == b"CATEGORY-OPERATOR:":
            v = v[:63]
            self.category = v
            self.cabversion = 3
            if v.startswith("SINGLE-OP"):
                self.singleop = 1
            if v.startswith("MULTI-OP"):
                self.singleop = 0
            echo("\nCATEGORY-OPERATOR: %s")
        elif kw == b"CATEGORY-TRANSMITTER:":
            v = v[:63]
            self.cabversion = 3
            if v.startswith("TWO"):
                self.multi2 = 1
            echo("\nCATEGORY-TRANSMITTER: %s")
        elif kw == b"CATEGORY:":
            if self.cabversion != 3:
                v = v[:63]
                self.category = v
                if v.startswith("SINGLE-OP"):
                    self.singleop = 1
                if v.startswith("MULTI-TWO"):
                    self.multi2 = 1
                echo("\nCATEGORY: %s")
        elif kw == b"ARRL-SECTION:":
            if v == "DX":
                self.dx = 1
        elif kw == b"CALLSIGN:":
            v = v[:31]
            echo("\nCALLSIGN: %s")
        elif kw == b"OPERATORS:":
            v = v[:98]
            echo("\nOPERATORS: %s")

    def first_checks(self):
        name = self.contest
        ok = False
        for kw, exact in (("ARRL-DX", 0), ("ARRL-RTTY", 1), ("ARRL-10", 1), ("ARRL-SS", 0),
                          ("ARRL-160", 1), ("CA-QSO-PARTY", 0), ("CQ-WW", 0), ("CQ-160", 0),
                          ("CQ-WPX", 0), ("NAQP", 0), ("NA-SPRINT", 0), ("IARU-HF", 1),
                          ("FIELD-DAY", 1), ("STEW-PERRY", 1)):
            if (name == kw) if exact else begins(name, kw):
                ok = True
                break
        if not ok:
            self.c("\nQVN does not support this contest: %s.\n" % name)
            raise Fatal()
        if not any(self.category.startswith(k) for k in
                   ("SINGLE-OP", "MULTI-OP", "ONE", "MULTI-ONE", "MULTI-TWO", "MULTI-MULTI")):
            self.c("\nThis Cabrillo File does not contain a valid CATEGORY: statement.\n")
            raise Fatal()
        if any(begins(name, k) for k in ("ARRL-DX", "ARRL-RTTY", "CQ-WW", "CQ-WPX", "NAQP", "NA-SPRINT")):
            self.multiband, self.multimode = 1, 0
        if begins(name, "IARU-HF") or begins(name, "FIELD-DAY"):
            self.multiband, self.multimode = 1, 1
        if begins(name, "ARRL-SS"):
            self.multiband, self.multimode = 0, 0

    # ------------------------------------------------------------- run
    def run(self, data):
        self.c(BANNER + URL + "\n\n")
        self.c("The input Cabrillo filename is: log.cbr.\n")
        self.c("\nThis PC has capacity for 27,576 unique callsigns.\n")
        self.r(BANNER + URL + "\n")
        data = data.replace(b"\r\n", b"\n")
        pieces = []
        i = 0
        while i < len(data):
            k = data.find(b"\n", i, i + 254)
            if k >= 0:
                pieces.append(data[i:k + 1])
                i = k + 1
            else:
                p = data[i:i + 254]
                if len(p) < 254:
                    break
                pieces.append(p)
                i += 254
        try:
            for line in pieces:
                if b"\0" in line:
                    line = line[:line.index(b"\0")]
                kw = None
                for k in range(min(len(line), 31)):
                    if line[k] == 58:
                        kw = line[:k + 1]
                        break
                if kw == b"END-OF-LOG:":
                    break
                if kw == b"QSO:":
                    if self.net >= 27576:
                        raise NotImplementedError
                    if self.qsorecords == 0:
                        self.first_checks()
                    self.qsorecords += 1
                    if self.qsorecords % 100 == 0:
                        self.c("\nProcessing QSO number %u" % self.qsorecords)
                    self.qso(line)
                elif kw is not None:
                    self.header(line, kw, len(kw))
            self.report()
            status = 0
        except Fatal:
            status = 2
        self.c("\n\nDone\n")
        return status

    # ------------------------------------------------------------- report
    def window(self):
        n = self.contest
        hs, he = 3, 50
        if begins(n, "ARRL-SS"):
            hs, he = 24, 53
        if begins(n, "CQ-WPX"):
            hs, he = 3, 50
        if n == "IARU-HF":
            hs, he = 15, 38
        if begins(n, "NAQP"):
            hs, he = 21, 32
        if begins(n, "FIELD-DAY"):
            hs, he = 21, 48
        if begins(n, "NA-SPRINT"):
            hs, he = 3, 6
        return hs, he

    def report(self):
        r = self.r
        self.c("\nProcessing QSO number %u" % self.qsorecords)
        hs, he = self.window()
        hp = self.hourprefixes
        if self.multi2 or "MIXED" in self.category:
            for label, tab, tot in ((self.tx0, self.tx0hbt, self.tx0net), (self.tx1, self.tx1hbt, self.tx1net)):
                label = label.decode("latin-1")
                r("\n\n")
                r("**  %s  ****** Q S O   R a t e   S u m m a r y **************\n\n" % label)
                r("Hour     160     80     40     20     15     10  Total    Pct\n")
                r("-" * 61 + "\n")
                cum = 0
                for s in range(hs, he + 1):
                    cum += tab[s][7]
                    p = pct_single(cum, tot)
                    r("%02i00 " % hp[s] + "".join("%7u" % tab[s][b] for b in range(1, 8)) + "%7.1f" % p + "\n")
                r("-" * 54 + "\n")
                r("Total" + "".join("%7u" % tab[0][b] for b in range(1, 7)) + "%7u" % tot + "\n")
        r("\n\n")
        r("-------------- Q S O   R a t e   S u m m a r y ---------------------\n")
        r("Hour     160     80     40     20     15     10    Rate Total    Pct\n")
        r("-" * 68 + "\n")
        cum = 0
        for s in range(hs, he + 1):
            cum += self.hbt[s][7]
            r("%02i00 " % hp[s] + "".join("%7u" % self.hbt[s][b] for b in range(1, 8)) + "%7u" % cum
              + "%7.1f" % pct_double(cum, self.net) + "\n")
        r("-" * 54 + "\n")
        r("Total" + "".join("%7u" % self.hbt[0][b] for b in range(1, 7)) + "%7u" % self.net + "\n")
        r("\nGross QSOs=%i        Dupes=%i        Net QSOs=%i\n" % (self.gross, self.dupes, self.net))
        r("\nUnique callsigns worked = %u\n" % len(self.sheet))
        # rate analysis
        mr = self.minuterates

        def clock(x):
            if x > 2879:
                x -= 2880
            if x > 1439:
                x -= 1440
            return (x // 60) * 100 + x % 60
        first = next((i for i in range(0, 4401) if mr[i]), None)
        last = next((i for i in range(4399, -1, -1) if mr[i]), None)
        r("\n")
        st = en = 0
        for length, mul in ((60, 1), (30, 2), (10, 6)):
            best = 0
            if first is not None and last is not None:
                for j in range(first, last + 1):
                    s = sum(mr[k] for k in range(j, j + length) if k <= 4400)
                    if s > best:
                        best, st, en = s, clock(j), clock(j + length - 1)
            r("The best %i minute rate was %i/hour from %04i to %04i\n" % (length, best * mul, st, en))
        r("\n")
        bm = [0] * 101
        start = hp[hs] * 60
        for idx in range(start, start + (he - hs + 1) * 60):
            cnt = mr[idx] if idx <= 4400 else 0
            if cnt < 100:
                bm[cnt] += 1
        r("The best 1 minute rates were:\n")
        seen = False
        for k in range(99, 0, -1):
            if bm[k]:
                seen = True
            if seen:
                r("%2i QSOs/minute %4i times.\n" % (k, bm[k]))
        n = self.contest
        if any(begins(n, k) for k in ("ARRL-SS", "NAQP", "NA-SPRINT", "CA-QSO-PARTY", "CQ-WW", "ARRL-DX",
                                       "ARRL-RTTY", "IARU-HF", "CQ-WPX")) and self.singleop:
            p = pct_single(self.second, self.net)
            r("\n")
            r("There were %i bandchanges and %i (%3.1f%%) probable 2nd radio QSOs.\n" % (self.bandchanges, self.second, p))
        # breakdown summaries
        r("\n")
        r("Number of letters in callsigns\n")
        r("Letters  # worked\n")
        r("-" * 17 + "\n")
        for L in range(1, 12):
            if self.letters[L]:
                r("%4u   %7u\n" % (L, self.letters[L]))
        if any(begins(n, k) for k in ("ARRL-SS", "NAQP", "IARU-HF", "FIELD-DAY", "NA-SPRINT")):
            ents = [[e[0], e[1], pct_single(e[1][7], self.net)] for e in self.mult]
            if not ents:
                ents = [[b"", [0] * 8, 0.0]]
            swapped = True
            while swapped:
                swapped = False
                for i in range(len(ents) - 1):
                    if ents[i + 1][2] > ents[i][2]:
                        ents[i], ents[i + 1] = ents[i + 1], ents[i]
                        swapped = True
            r("\n")
            r("------------ M u l t i p l i e r   S u m m a r y ------------\n")
            r("Mult     160     80     40     20     15     10  Total    Pct\n")
            r("-" * 61 + "\n")
            for k, row, p in ents:
                r("%-5s" % k.decode("latin-1") + "".join("%7u" % row[b] for b in range(1, 8)) + "%7.1f" % p + "\n")
            r("-" * 54 + "\n")
            r("Total" + "".join("%7u" % self.multrow0[b] for b in range(1, 7)) + "%7u" % self.net + "\n")
        if begins(n, "NAQP") or begins(n, "NA-SPRINT"):
            ents = [[e[0], e[1], pct_single(e[1][7], self.net)] for e in self.names]
            if not ents:
                ents = [[b"", [0] * 8, 0.0]]
            swapped = True
            while swapped:
                swapped = False
                for i in range(len(ents) - 1):
                    if ents[i][0] > ents[i + 1][0]:
                        ents[i], ents[i + 1] = ents[i + 1], ents[i]
                        swapped = True
            r("\n")
            r("------------ E x c h a n g e       S u m m a r y ------------------\n")
            r("Exchange       160     80     40     20     15     10  Total    Pct\n")
            r("-" * 67 + "\n")
            for k, row, p in ents:
                r("%-11s" % k.decode("latin-1") + "".join("%7u" % row[b] for b in range(1, 8)) + "%7.1f" % p + "\n")
            r("-" * 67 + "\n")
        # contest summaries
        if begins(n, "ARRL-SS"):
            r("\n")
            r("Sweepstakes Checks\n")
            r("Check  QSOs    Pct\n")
            r("-" * 22 + "\n")
            for k in range(100):
                r("  %02i%6i%8.1f\n" % (k, self.checks[k], pct_single(self.checks[k], self.net)))
        if any(begins(n, k) for k in ("ARRL-SS", "NAQP", "NA-SPRINT")):
            r("\n")
            r("U.S. Call Areas Worked\n")
            r("Area    QSOs     Pct\n")
            r("-" * 20 + "\n")
            tot = 0
            for a in range(10):
                r("%4i%8i%8.1f\n" % (a, self.areas[a], pct_single(self.areas[a], self.net)))
                tot += self.areas[a]
            r("-" * 20 + "\n")
            r("Total%7i%8.1f\n" % (tot, pct_double(tot, self.net)))
        if begins(n, "ARRL-SS"):
            r("\n")
            r("Sweepstakes Precedents\n")
            r("Precedent  QSOs    Pct\n")
            r("-" * 22 + "\n")
            for p in "ABQMUS":
                r("    %s  %7i%8.1f\n" % (p, self.prec[p], pct_single(self.prec[p], self.net)))
        if any(begins(n, k) for k in ("NAQP", "NA-SPRINT", "IARU-HF", "CQ-WPX")):
            cnt = [0] * 7
            for e in self.sheet:
                cnt[sum(1 for b in range(1, 7) if e[1][b])] += 1
            r("\n")
            r("Multi-band QSOs\n")
            r("-" * 15 + "\n")
            for k in range(1, 7):
                r("%i bands   %5u\n" % (k, cnt[k]))

            def listing(pred):
                pos = 1
                for e in self.sheet:
                    if pred(e[1]):
                        r("%-12s" % e[0].decode("latin-1"))
                        pos += 1
                        if pos == 7:
                            r("\n")
                            pos = 1
                r("\n")
            if begins(n, "NA-SPRINT") and cnt[3]:
                r("\nThe following stations were worked on 3 bands:\n\n")
                listing(lambda m: m[2] and m[3] and m[4])
            if cnt[6]:
                r("\nThe following stations were worked on 6 bands:\n\n")
                listing(lambda m: all(m[b] for b in range(1, 7)))
            single = [0] * 7
            for e in self.sheet:
                bs = [b for b in range(1, 7) if e[1][b]]
                if len(bs) == 1:
                    single[bs[0]] += 1
            r("\n")
            r("------- S i n g l e   B a n d   Q S O s ------\n")
            r("Band    160     80     40     20     15     10\n")
            r("-" * 46 + "\n")
            r("QSOs" + "".join("%7i" % single[b] for b in range(1, 7)) + "\n")


def main():
    log, out = sys.argv[1], sys.argv[2]
    run = Run()
    with open(log, "rb") as fh:
        status = run.run(fh.read())
    with open(out + "/report.txt", "w", encoding="latin-1", newline="") as fh:
        fh.write("".join(run.rep))
    with open(out + "/console.txt", "w", encoding="latin-1", newline="") as fh:
        fh.write("".join(run.con))
    with open(out + "/status", "w") as fh:
        fh.write("%d\n" % status)


if __name__ == "__main__":
    main()
