#!/usr/bin/env bash
# Makes the small fixtures of the list formats with the tools that write them: sqlite3 for Anki's
# collections (the current schema's tables as Anki's own files lay them out), zstd and zip for
# its package, iconv for what a spreadsheet on a Chinese system saves. Run from this folder; the
# results are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# An Anki package in the current format: collection.anki21b (zstd), beside the stand-in
# collection.anki2 that Anki puts there for older versions, holding one note that asks to update.
sqlite3 "$scratch/current.db" <<'SQL'
CREATE TABLE col (id integer PRIMARY KEY, crt integer NOT NULL, mod integer NOT NULL,
  scm integer NOT NULL, ver integer NOT NULL, dty integer NOT NULL, usn integer NOT NULL,
  ls integer NOT NULL, conf text NOT NULL, models text NOT NULL, decks text NOT NULL,
  dconf text NOT NULL, tags text NOT NULL);
INSERT INTO col VALUES (1, 1700000000, 1700000000000, 1700000000000, 18, 0, 0, 0, '', '', '', '', '');
CREATE TABLE notes (id integer PRIMARY KEY, guid text NOT NULL, mid integer NOT NULL,
  mod integer NOT NULL, usn integer NOT NULL, tags text NOT NULL, flds text NOT NULL,
  sfld integer NOT NULL, csum integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE TABLE notetypes (id integer NOT NULL PRIMARY KEY, name text NOT NULL,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL);
CREATE TABLE fields (ntid integer NOT NULL, ord integer NOT NULL, name text NOT NULL,
  config blob NOT NULL, PRIMARY KEY (ntid, ord)) WITHOUT ROWID;
INSERT INTO notetypes VALUES (1600000000001, 'Basic (with pronunciation)', 0, 0, x'');
INSERT INTO fields VALUES (1600000000001, 2, 'Pronunciation', x''), (1600000000001, 0, 'Front', x''),
  (1600000000001, 1, 'Back', x'');
INSERT INTO notetypes VALUES (1600000000002, 'Basic', 0, 0, x'');
INSERT INTO fields VALUES (1600000000002, 0, 'Front', x''), (1600000000002, 1, 'Back', x'');
INSERT INTO notes VALUES
  (1700000000003, 'c', 1600000000002, 0, 0, '', 'ability' || char(31) || '能力', 'ability', 0, 0, ''),
  (1700000000001, 'a', 1600000000001, 0, 0, '',
   '<b>abandon</b>' || char(31) || 'v. 放弃&nbsp;抛弃<br>离弃' || char(31) || '[sound:abandon.mp3][əˈbændən]',
   'abandon', 0, 0, ''),
  (1700000000002, 'b', 1600000000001, 0, 0, '',
   'AT&amp;T' || char(31) || '美国电话电报公司 &lt;公司&gt;' || char(31) || '', 'AT&T', 0, 0, ''),
  (1700000000004, 'd', 1600000000001, 0, 0, '', '' || char(31) || '没有单词' || char(31) || '', '', 0, 0, '');
SQL
zstd -q -19 "$scratch/current.db" -o "$scratch/collection.anki21b"
sqlite3 "$scratch/collection.anki2" <<'SQL'
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null,
  scm integer not null, ver integer not null, dty integer not null, usn integer not null,
  ls integer not null, conf text not null, models text not null, decks text not null,
  dconf text not null, tags text not null);
INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}',
  '{"1":{"id":1,"name":"Basic","flds":[{"name":"Front","ord":0},{"name":"Back","ord":1}]}}', '{}', '{}', '{}');
CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null,
  mod integer not null, usn integer not null, tags text not null, flds text not null,
  sfld integer not null, csum integer not null, flags integer not null, data text not null);
INSERT INTO notes VALUES (1, 'x', 1, 0, 0, '', 'Please update to the latest Anki version' || char(31) || '', '', 0, 0, '');
SQL
printf '\x28\xb5\x2f\xfd\x00\x58\x01\x00\x00' > "$scratch/media"
rm -f anki-current.apkg
(cd "$scratch" && zip -q -X "$OLDPWD/anki-current.apkg" collection.anki2 collection.anki21b media)

# kwordquiz.kvtml was saved by KWordQuiz 22.12.3 (Debian 12), its entries typed into its grid.

# A list saved by a spreadsheet on a Chinese system: GB18030, CR LF, a header, quotes.
printf '单词,释义,音标\r\nabandon,"v. 放弃, 抛弃",[əˈbændən]\r\nability,n. 能力,[əˈbɪləti]\r\n"say ""hi""",打招呼,\r\n' |
    iconv -f UTF-8 -t GB18030 > spreadsheet-gb18030.csv
