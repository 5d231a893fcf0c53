#!/usr/bin/env python3
"""Writes the small seed files of fuzz/corpus/: connection texts, settings files, workbooks.

Everything here is built by hand from the file formats, so the seeds hold nothing taken
from other programs. Run it again after changing it; the files it writes are committed.
"""
import os
import struct
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def put(kind, name, data):
    os.makedirs(os.path.join(CORPUS, kind), exist_ok=True)
    with open(os.path.join(CORPUS, kind, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


# ------------------------------------------------------------ connection texts

CONNECTIONS = {
    "sqlserver": "Provider=SQLOLEDB.1;Password=pw;Persist Security Info=True;User ID=sa;"
                 "Initial Catalog=nurisem;Data Source=ACCOUNTS-PC",
    "sqlserver-sspi": "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
                      "Initial Catalog=nurisem;Data Source=ACCOUNTS-PC;",
    "postgresql": "Provider=PostgreSQL;Data Source=db.local;Port=5432;Initial Catalog=nurisem;"
                  "User ID=nurisem;Password=\"a;b\"\"c \"",
    "sqlite": "Provider=SQLite;Data Source=/home/회계/nurisem.db",
    "quoted": "Provider=PostgreSQL;Data Source= \" host \" ;Port=99999;Password=\"unterminated",
    "odd": "=;;==;Provider;Port=-1;Initial Catalog=\"\";",
}

# ------------------------------------------------------------ settings file

TABLE = ("N_^2zwl}$&T:=8?|43enZfU/b.@[YWV7#BAv<;r(qLM'!0ki*)I96%mJPuRDdoS,jHK~hxXc{FQa>]O1+\"ypgs`t5-"
         "EGC")


def scramble(text):
    shift = len(text) % 93
    out = []
    for c in text:
        p = TABLE.find(c) + 1
        if p == 0:
            out.append(c)
            continue
        q = p + shift
        out.append(TABLE[(q if q <= 93 else q - 93) - 1])
    return "".join(out)


def encode(text):
    return scramble(text.encode("utf-8").hex().upper())


# ------------------------------------------------------------ .xlsx parts

NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
RNS = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"

XLSX_PARTS = [
    ("[Content_Types].xml",
     '<?xml version="1.0" encoding="UTF-8"?><Types '
     'xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'),
    ("_rels/.rels",
     f'<?xml version="1.0"?><Relationships xmlns="{PKG}"><Relationship Id="rId1" '
     f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>'),
    ("xl/workbook.xml",
     f'<?xml version="1.0"?><workbook {NS} {RNS}><bookViews><workbookView activeTab="1"/>'
     '</bookViews><sheets><sheet name="명단" sheetId="1" r:id="rId1"/>'
     '<sheet name="수당" sheetId="2" r:id="rId2"/></sheets></workbook>'),
    ("xl/_rels/workbook.xml.rels",
     f'<?xml version="1.0"?><Relationships xmlns="{PKG}">'
     f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
     f'<Relationship Id="rId2" Type="{REL}/worksheet" Target="/xl/worksheets/sheet2.xml"/>'
     f'<Relationship Id="rId3" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'
     '</Relationships>'),
    ("xl/sharedStrings.xml",
     f'<?xml version="1.0"?><sst {NS} count="3" uniqueCount="3"><si><t>사원번호</t></si>'
     '<si><r><t>금</t></r><r><t xml:space="preserve">액 </t></r></si>'
     '<si><t>김</t><rPh sb="0" eb="1"><t>キム</t></rPh></si></sst>'),
    ("xl/worksheets/sheet1.xml",
     f'<?xml version="1.0"?><worksheet {NS}><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c>'
     '<c r="B1" t="s"><v>1</v></c></row><row><c><v>17</v></c><c t="b"><v>1</v></c>'
     '<c t="e"><v>#DIV/0!</v></c></row></sheetData></worksheet>'),
    ("xl/worksheets/sheet2.xml",
     f'<?xml version="1.0"?><worksheet {NS}><sheetData><row r="3"><c r="C3" t="inlineStr">'
     '<is><t>인라인</t></is></c><c r="D3"><f>SUM(A1:A2)</f><v>1.5e3</v></c>'
     '<c r="XFD3" t="str"><v>끝</v></c><c r="E3" t="s"><v>2</v></c></row>'
     '<row r="1048576"><c r="A1048576"><v>-0.25</v></c></row></sheetData></worksheet>'),
]


def packed(parts):
    return "".join(f"@@ {name}\n{content}\n" for name, content in parts)


def zipped(parts, path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, content in parts:
            z.writestr(name, content)


# ------------------------------------------------------------ .xls (BIFF8 in a compound file)

def record(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def bof(dt):
    return record(0x0809, struct.pack("<HHHHII", 0x0600, dt, 0x0DBB, 0x07CC, 0, 6))


def short_text(s):
    wide = any(ord(c) > 0xFF for c in s)
    body = s.encode("utf-16-le") if wide else s.encode("latin-1")
    return struct.pack("<BB", len(s), 1 if wide else 0) + body


def text(s):
    wide = any(ord(c) > 0xFF for c in s)
    body = s.encode("utf-16-le") if wide else s.encode("latin-1")
    return struct.pack("<HB", len(s), 1 if wide else 0) + body


def xls_workbook(sheets, strings, pad=4200):
    """sheets: [(name, [cell records])]; strings: the shared string table."""
    xf = record(0x00E0, struct.pack("<HHHBBBBIIH", 0, 0, 0xFFF5, 0x20, 0, 0, 0, 0, 0, 0x20C0))
    sst = record(0x00FC, struct.pack("<II", len(strings), len(strings)) +
                 b"".join(text(s) for s in strings))
    # An unknown record keeps the stream past the compound file's small-stream limit.
    filler = record(0x1234, bytes(pad))
    head = bof(0x0005) + record(0x0042, struct.pack("<H", 1200)) + filler + xf * 16
    sheet_streams = []
    for _name, cells in sheets:
        rows = [struct.unpack("<H", c[4:6])[0] for c in cells] or [0]
        cols = [struct.unpack("<H", c[6:8])[0] for c in cells] or [0]
        dims = record(0x0200, struct.pack("<IIHHH", 0, max(rows) + 1, 0, max(cols) + 1, 0))
        sheet_streams.append(bof(0x0010) + dims + b"".join(cells) + record(0x000A))
    bound_len = sum(4 + 6 + len(short_text(n)) for n, _ in sheets)
    offset = len(head) + bound_len + len(sst) + 4
    bounds = b""
    for (name, _), stream in zip(sheets, sheet_streams):
        bounds += record(0x0085, struct.pack("<IBB", offset, 0, 0) + short_text(name))
        offset += len(stream)
    return head + bounds + sst + record(0x000A) + b"".join(sheet_streams)


def compound_file(stream, name="Workbook"):
    sector = 512
    if len(stream) < 4096:
        raise ValueError("stream too small for regular sectors")
    data_sectors = (len(stream) + sector - 1) // sector
    fat = [0xFFFFFFFD, 0xFFFFFFFE] + [3 + i for i in range(data_sectors - 1)] + [0xFFFFFFFE]
    fat += [0xFFFFFFFF] * (128 - len(fat))
    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(16)
    header += struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + bytes(6)
    header += struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    header += struct.pack("<I", 0) + struct.pack("<I", 0xFFFFFFFF) * 108

    def entry(entry_name, kind, child, start, size):
        raw = entry_name.encode("utf-16-le") + b"\0\0"
        e = raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), kind, 1)
        e += struct.pack("<III", 0xFFFFFFFF, 0xFFFFFFFF, child) + bytes(16) + bytes(4)
        e += bytes(16) + struct.pack("<III", start, size, 0)
        return e

    empty = bytes(64) + struct.pack("<HBB", 0, 0, 0) + struct.pack("<III", *[0xFFFFFFFF] * 3)
    empty = empty.ljust(128, b"\0")
    directory = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry(name, 2, 0xFFFFFFFF, 2, len(stream))
    directory += empty * 2
    body = stream.ljust(data_sectors * sector, b"\0")
    return header + struct.pack("<128I", *fat) + directory + body


def label_sst(row, col, index):
    return record(0x00FD, struct.pack("<HHHI", row, col, 15, index))


def number(row, col, value):
    return record(0x0203, struct.pack("<HHHd", row, col, 15, value))


def rk(row, col, value):
    return record(0x027E, struct.pack("<HHHI", row, col, 15, (value << 2) | 2))


def label(row, col, s):
    return record(0x0204, struct.pack("<HHH", row, col, 15) + text(s))


def boolerr(row, col, value, error):
    return record(0x0205, struct.pack("<HHHBB", row, col, 15, value, error))


def main():
    for name, conn in CONNECTIONS.items():
        put("connection", name, conn)
        put("settings", name, encode(conn) + "\n")
    put("settings", "empty", "")
    put("settings", "odd-length", encode(CONNECTIONS["sqlite"])[:-1] + "\r\n")

    put("xlsx", "parts", packed(XLSX_PARTS))
    put("xlsx", "parts-no-package-rels", packed([p for p in XLSX_PARTS if p[0] != "_rels/.rels"]))
    zipped(XLSX_PARTS, os.path.join(CORPUS, "xlsx", "zipped.xlsx"))

    strings = ["사원번호", "성명", "금액", "plain"]
    allowance = [label_sst(0, 0, 0), label_sst(0, 1, 1), label_sst(0, 2, 2),
                 rk(1, 0, 17), label(1, 1, "홍길동"), number(1, 2, 125000.5),
                 rk(2, 0, 18), label_sst(2, 1, 3), boolerr(2, 2, 1, 0), boolerr(2, 3, 7, 1)]
    put("xls", "allowance.xls",
        compound_file(xls_workbook([("수당", allowance), ("Sheet2", [])], strings)))
    put("xls", "one-cell.xls",
        compound_file(xls_workbook([("A", [number(0, 0, -3.0)])], [])))


if __name__ == "__main__":
    main()
