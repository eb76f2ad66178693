#include "memory/memorysnapshot.h"
#include "memory/studymemory.h"
#include "platform/textfile.h"
#include "platform/xxhash64.h"
#include "support/studyentries.h"
#include "support/tempprogramfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lexarion {
namespace {

using K = StudyEventKind;
using testing::At;
using testing::Berlin;
using testing::Event;
using testing::Gb;
using testing::TempProgramFolder;

// Events as a learner makes them over weeks: every kind, two lists, one word in several letter
// cases, typing trials, the book, days in two time zones, now and then a damaged line.
std::vector<QByteArray> MakeLines(int count, quint32 seed) {
    QRandomGenerator random(seed);
    const K kinds[] = {K::Shown,  K::Heard,    K::Graded,      K::TypedRight,     K::TypedWrong,
                       K::GaveUp, K::LookedUp, K::AddedToBook, K::DeletedFromBook};
    QDateTime time = At(2026, 3, 1, 8, 0);
    std::vector<QByteArray> lines;
    for (int i = 0; i < count; ++i) {
        time = time.addSecs(random.bounded(20, 5400));
        if (i % 700 == 350)
            time = time.toTimeZone(time.timeZone() == Berlin ? testing::Shanghai : Berlin);
        const int word = random.bounded(400);
        QByteArray spelling = "word" + QByteArray::number(word);
        if (random.bounded(5) == 0)
            spelling = spelling.toUpper();
        StudyLogEntry entry = Event(kinds[random.bounded(9)], spelling.constData(), time,
                                    int(random.bounded(1, 5)), random.bounded(600, 7000));
        if (entry.kind != K::Graded)
            entry.rating = 0;
        if (word % 3 == 0)
            entry.list = QStringLiteral("考研.wsl");
        QByteArray line = FormatStudyLogLine(entry);
        if (i % 500 == 499)
            line[5] = 'x'; // damaged: its check fails
        lines.push_back(line);
    }
    return lines;
}

QByteArray Join(const std::vector<QByteArray>& lines, size_t from, size_t to) {
    QByteArray bytes = from == 0 ? QByteArray(StudyLogHeader) + '\n' : QByteArray();
    for (size_t i = from; i < to; ++i)
        bytes += lines[i];
    return bytes;
}

// A typing trial split by the end of the lines: wrong at the last line, right 30 s later at the
// first line after it, which is therefore no review of its own.
void SplitATrialAt(std::vector<QByteArray>& lines, size_t at) {
    const StudyLogEntry before = *ParseStudyLogLine(lines[at - 1]);
    lines[at - 1] = FormatStudyLogLine(Event(K::TypedWrong, "trial", before.Time(), 0, 3000));
    lines[at] =
        FormatStudyLogLine(Event(K::TypedRight, "trial", before.Time().addSecs(30), 0, 900));
}

// Equal in every field, the doubles to the bit.
void ExpectSameModel(const MemoryModel& actual, const MemoryModel& expected) {
    ASSERT_EQ(actual.Size(), expected.Size());
    for (int i = 0; i < actual.Size(); ++i) {
        const WordMemory& a = actual.At(i);
        const WordMemory& e = expected.At(i);
        SCOPED_TRACE(e.word.toStdString());
        EXPECT_EQ(a.word, e.word);
        EXPECT_EQ(a.list, e.list);
        EXPECT_EQ(a.reviewed, e.reviewed);
        EXPECT_EQ(a.state.stability, e.state.stability);
        EXPECT_EQ(a.state.difficulty, e.state.difficulty);
        EXPECT_EQ(a.lastReviewUtc, e.lastReviewUtc);
        EXPECT_EQ(a.lastReviewDay, e.lastReviewDay);
        EXPECT_EQ(a.firstReviewDay, e.firstReviewDay);
        EXPECT_EQ(a.dueDay, e.dueDay);
        EXPECT_EQ(a.reviews, e.reviews);
        EXPECT_EQ(a.lapses, e.lapses);
        EXPECT_EQ(a.inBook, e.inBook);
        EXPECT_EQ(a.learntFromBook, e.learntFromBook);
        EXPECT_EQ(a.removed, e.removed);
        EXPECT_EQ(a.bookOrder, e.bookOrder);
        EXPECT_EQ(a.phase, e.phase);
        EXPECT_EQ(a.step, e.step);
        EXPECT_EQ(a.dueUtc, e.dueUtc);
        EXPECT_EQ(a.belowStability, e.belowStability);
    }
    EXPECT_EQ(actual.Carry().trialIndex, expected.Carry().trialIndex);
    EXPECT_EQ(actual.Carry().trialLastUtc, expected.Carry().trialLastUtc);
    EXPECT_EQ(actual.Carry().bookCounter, expected.Carry().bookCounter);
    const QDateTime now = At(2026, 6, 1, 9, 0);
    EXPECT_EQ(actual.ReviewQueue(now), expected.ReviewQueue(now));
}

struct Replay {
    MemoryModel model;
    int entries = 0;
    int skipped = 0;
};

// The log at `path` replayed from its first line, as a log-in without any snapshot would.
Replay FullReplay(const QString& path, const QString& book, const MemorySettings& settings) {
    Replay replay{MemoryModel(settings)};
    const QByteArray log = ReadFileBytes(path, FileKind::StudyLog).bytes.value_or(QByteArray());
    replay.skipped = ForEachStudyLogEntry(log, [&](const StudyLogEntry& entry) {
        replay.model.Apply(entry);
        ++replay.entries;
    });
    replay.model.AddBookWords(WordListHeadwords(book));
    return replay;
}

struct Folder {
    TempProgramFolder folder;
    QString log = folder.File("users/Alice/studylog.txt");
    QString book = folder.File("users/Alice/MyDict.wsl");
    QString snapshot = MemorySnapshotPath(log);
    MemorySettings settings;

    Folder() {
        folder.Write("users/Alice/MyDict.wsl",
                     Gb(";生词本\r\nword7#七\r\n新词#新\r\nWORD12#十二\r\n"));
    }
    StudyMemory LogIn() const { return StudyMemory(log, book, settings, At(2026, 6, 1, 9, 0)); }
    void WriteLog(const QByteArray& bytes) const {
        folder.Write("users/Alice/studylog.txt", bytes);
    }
    void AppendToLog(const QByteArray& bytes) const {
        WriteLog(folder.Read("users/Alice/studylog.txt") + bytes);
    }
    // Replaces the snapshot's bytes from `at` on (its header line and check included) and
    // makes its check match again, as a snapshot of another program or Qt would be.
    void RewriteSnapshot(qsizetype at, const QByteArray& bytes) const {
        QByteArray snapshot = folder.Read("users/Alice/studylog.snapshot");
        snapshot.replace(at, bytes.size(), bytes);
        snapshot.chop(8);
        char check[8];
        qToLittleEndian(Xxh64(snapshot), check);
        snapshot.append(check, 8);
        folder.Write("users/Alice/studylog.snapshot", snapshot);
    }
};

constexpr size_t BaseLines = 2400;
constexpr size_t TailLines = 300;
static_assert(BaseLines >= size_t(StudyMemory::SnapshotAfterLines));

enum class Replays { All, Tail, None };

struct SnapshotCase {
    const char* name;
    // What happens between the first log-in and the one checked; false: no first log-in.
    std::function<void(Folder&)> between;
    Replays replays;
};

// Whatever happened to the snapshot, the log or the settings since the last log-in, the model of
// a log-in is the model of the whole log replayed, and only a snapshot that matches saves the
// replay of the lines it stands for. The snapshot made anew (or kept) serves the log-in after.
TEST(MemorySnapshot, ALogInEqualsTheWholeLogReplayed) {
    std::vector<QByteArray> lines = MakeLines(BaseLines + TailLines, 29);
    SplitATrialAt(lines, BaseLines);
    const QByteArray base = Join(lines, 0, BaseLines);
    const QByteArray tail = Join(lines, BaseLines, lines.size());
    const int tailEntries =
        int(std::count_if(lines.begin() + BaseLines, lines.end(),
                          [](const QByteArray& l) { return ParseStudyLogLine(l); }));
    // The last grade of the base, an undo of it, and a grade after the base with its undo.
    const auto lastGradeOfBase =
        std::find_if(lines.rbegin() + TailLines, lines.rend(), [](const QByteArray& l) {
            const std::optional<StudyLogEntry> e = ParseStudyLogLine(l);
            return e && e->kind == K::Graded;
        });
    ASSERT_NE(lastGradeOfBase, lines.rend());
    const StudyLogEntry graded = *ParseStudyLogLine(*lastGradeOfBase);
    const QByteArray word = graded.word.toUtf8();
    const QDateTime later = ParseStudyLogLine(lines.back())->Time().addSecs(60);
    const QByteArray undo = FormatStudyLogLine(Event(K::Undone, word.constData(), later, 0, -1));
    const QByteArray undoneGrade =
        FormatStudyLogLine(Event(K::Graded, "later", later.addSecs(-30), 1, 800));
    const QByteArray undoOfIt = FormatStudyLogLine(Event(K::Undone, "later", later, 1, -1));
    const auto logIn = [](Folder& f, const QByteArray& log) {
        f.WriteLog(log);
        f.LogIn();
    };
    const std::vector<SnapshotCase> cases = {
        {"no snapshot yet", [&](Folder& f) { f.WriteLog(base + tail); }, Replays::All},
        {"fresh, the lines since appended",
         [&](Folder& f) {
             logIn(f, base);
             f.AppendToLog(tail);
         },
         Replays::Tail},
        {"fresh, nothing since", [&](Folder& f) { logIn(f, base + tail); }, Replays::None},
        {"a torn line where it ended",
         [&](Folder& f) {
             logIn(f, base + lines[BaseLines].left(40));
             ASSERT_EQ(AppendToStudyLog(f.log, *ParseStudyLogLine(lines[BaseLines])),
                       SaveFault::None);
             f.AppendToLog(Join(lines, BaseLines + 1, lines.size()));
         },
         Replays::Tail},
        {"the log shortened",
         [&](Folder& f) {
             logIn(f, base + tail);
             f.WriteLog(base);
         },
         Replays::All},
        {"the log replaced by a longer one",
         [&](Folder& f) {
             logIn(f, base);
             f.WriteLog(Join(MakeLines(BaseLines + TailLines, 30), 0, BaseLines + TailLines));
         },
         Replays::All},
        {"a line of the log changed",
         [&](Folder& f) {
             logIn(f, base);
             QByteArray changed = base + tail;
             changed.replace(changed.indexOf("word"), 5, "wort2");
             f.WriteLog(changed);
         },
         Replays::All},
        {"the log set aside",
         [&](Folder& f) {
             logIn(f, base);
             f.WriteLog("not a study log");
         },
         Replays::All},
        {"the snapshot damaged",
         [&](Folder& f) {
             logIn(f, base);
             QByteArray snapshot = f.folder.Read("users/Alice/studylog.snapshot");
             snapshot[snapshot.size() / 2] = char(snapshot[snapshot.size() / 2] ^ 0x10);
             f.folder.Write("users/Alice/studylog.snapshot", snapshot);
             f.AppendToLog(tail);
         },
         Replays::All},
        {"the snapshot cut short",
         [&](Folder& f) {
             logIn(f, base);
             f.folder.Write("users/Alice/studylog.snapshot",
                            f.folder.Read("users/Alice/studylog.snapshot").left(5000));
             f.AppendToLog(tail);
         },
         Replays::All},
        {"a snapshot of another format",
         [&](Folder& f) {
             logIn(f, base);
             f.RewriteSnapshot(27, QByteArray::number(MemorySnapshotFormat + 1));
             f.AppendToLog(tail);
         },
         Replays::All},
        {"a snapshot from another Qt",
         [&](Folder& f) {
             logIn(f, base);
             const QByteArray header = f.folder.Read("users/Alice/studylog.snapshot").left(40);
             f.RewriteSnapshot(header.indexOf('\n') + 5, "0.0.0");
             f.AppendToLog(tail);
         },
         Replays::All},
        {"another day start",
         [&](Folder& f) {
             logIn(f, base);
             f.settings.dayStartHour = 6;
             f.AppendToLog(tail);
         },
         Replays::All},
        {"another weight",
         [&](Folder& f) {
             logIn(f, base);
             f.settings.parameters.w[8] += 0.01;
             f.AppendToLog(tail);
         },
         Replays::All},
        {"other learning steps",
         [&](Folder& f) {
             logIn(f, base);
             f.settings.learningStepMinutes = {1, 10, 30};
             f.AppendToLog(tail);
         },
         Replays::All},
        {"another relearning step",
         [&](Folder& f) {
             logIn(f, base);
             f.settings.relearningStepMinutes = {5};
             f.AppendToLog(tail);
         },
         Replays::All},
        {"a grade after it taken back",
         [&](Folder& f) {
             logIn(f, base);
             f.AppendToLog(tail + undoneGrade + undoOfIt);
         },
         Replays::Tail},
        {"a grade it stands for taken back",
         [&](Folder& f) {
             logIn(f, base);
             f.AppendToLog(tail + undo);
         },
         Replays::All},
        {"another retention: due days only",
         [&](Folder& f) {
             logIn(f, base);
             f.settings.parameters.desiredRetention = 0.8;
             f.AppendToLog(tail);
         },
         Replays::Tail},
    };
    for (const SnapshotCase& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        c.between(f);
        const StudyMemory memory = f.LogIn();
        const Replay expected = FullReplay(f.log, f.book, f.settings);
        ExpectSameModel(memory.Model(), expected.model);
        EXPECT_EQ(memory.SkippedLines(), expected.skipped);
        const int replayed = c.replays == Replays::All    ? expected.entries
                             : c.replays == Replays::Tail ? tailEntries
                                                          : 0;
        EXPECT_EQ(memory.ReplayedEntries(), replayed);

        const StudyMemory next = f.LogIn();
        ExpectSameModel(next.Model(), expected.model);
        EXPECT_EQ(next.SkippedLines(), expected.skipped);
        // A snapshot is made anew after many lines replayed, else the same lines are again.
        EXPECT_EQ(next.ReplayedEntries(),
                  replayed >= StudyMemory::SnapshotAfterLines ? 0 : replayed);
        if (c.replays == Replays::All && replayed < StudyMemory::SnapshotAfterLines) {
            EXPECT_FALSE(QFileInfo::exists(f.snapshot)); // the stale one is not read again
        }
    }
}

// A user's folder shared by two computers: this one's snapshot stands for the start of every
// file, so that another computer's file growing costs only the replay of what it gained; what
// it gained from before the snapshot's last event (studied offline, synced late) is replayed in
// time order with everything else. Either way the model is the union's, each event once.
TEST(MemorySnapshot, StaysTrueWhileAnotherComputersFileGrows) {
    const std::vector<QByteArray> lines = MakeLines(BaseLines + 2 * TailLines, 31);
    TempProgramFolder folder;
    const QString book = folder.File("users/Alice/MyDict.wsl");
    folder.Write("users/Alice/MyDict.wsl", Gb(";生词本\r\nword7#七\r\n新词#新\r\n"));
    const QString here = folder.File("users/Alice/studylog-here.txt");
    const MemorySettings settings;
    const QDateTime now = At(2026, 6, 1, 9, 0);
    // The first 1,500 lines are the log from before the computers' files; then every third
    // line is the other computer's. The other's lines of the second part reach this computer
    // only after its first log-in.
    const size_t legacyEnd = 1500;
    const size_t lateEnd = BaseLines;
    QByteArray legacy = Join(lines, 0, legacyEnd);
    QByteArray mine = QByteArray(StudyLogHeader) + '\n';
    QByteArray theirs = mine;
    QByteArray theirsLate;
    std::vector<bool> seen(lines.size(), false);
    for (size_t i = legacyEnd; i < lateEnd; ++i) {
        (i % 3 == 0 ? theirsLate : mine) += lines[i];
        seen[i] = i % 3 != 0;
    }
    for (size_t i = 0; i < legacyEnd; ++i)
        seen[i] = true;
    folder.Write("users/Alice/studylog.txt", legacy);
    folder.Write("users/Alice/studylog-here.txt", mine);
    folder.Write("users/Alice/studylog-there.txt", theirs);
    // The events every file holds, in time order, as one file: what a replay must equal.
    const auto expected = [&](const std::vector<bool>& in) {
        QByteArray all = QByteArray(StudyLogHeader) + '\n';
        for (size_t i = 0; i < lines.size(); ++i) {
            if (in[i])
                all += lines[i];
        }
        folder.Write("reference/studylog.txt", all);
        return FullReplay(folder.File("reference/studylog.txt"), book, settings);
    };
    const auto logIn = [&] { return StudyMemory(here, book, settings, now); };
    const auto check = [&](const char* what, int replayed) {
        SCOPED_TRACE(what);
        const StudyMemory memory = logIn();
        const Replay reference = expected(seen);
        ExpectSameModel(memory.Model(), reference.model);
        EXPECT_EQ(memory.SkippedLines(), reference.skipped);
        EXPECT_EQ(memory.ReplayedEntries(), replayed < 0 ? reference.entries : replayed);
    };
    check("the first log-in replays all three files", -1);
    EXPECT_TRUE(QFileInfo::exists(folder.File("users/Alice/studylog-here.snapshot")));
    check("nothing new", 0);

    // The other computer's offline study arrives: earlier than this one's last event.
    folder.Write("users/Alice/studylog-there.txt", theirs + theirsLate);
    for (size_t i = legacyEnd; i < lateEnd; ++i)
        seen[i] = true;
    check("events from before the snapshot's last one", -1);
    check("nothing new since", 0);

    // Then both study on, and the other computer's file carries copies of some of this one's
    // events too (the same package imported on both): they count once.
    QByteArray mineLater;
    QByteArray theirsLater;
    int later = 0;
    for (size_t i = lateEnd; i < lines.size(); ++i) {
        (i % 2 == 0 ? mineLater : theirsLater) += lines[i];
        if (i % 10 == 0)
            theirsLater += lines[i];
        seen[i] = true;
        later += ParseStudyLogLine(lines[i]).has_value();
    }
    folder.Write("users/Alice/studylog-here.txt",
                 folder.Read("users/Alice/studylog-here.txt") + mineLater);
    folder.Write("users/Alice/studylog-there.txt", theirs + theirsLate + theirsLater);
    check("later events on both, some in both files", later);

    // The other computer's file gone (unshared): the snapshot no longer stands for the log.
    QFile::remove(folder.File("users/Alice/studylog-there.txt"));
    for (size_t i = legacyEnd; i < lines.size(); ++i)
        seen[i] = i < lateEnd ? i % 3 != 0 : i % 2 == 0;
    check("the other computer's file gone", -1);
}

// A small model's snapshot, and the log it stands for.
struct SmallSnapshot {
    QByteArray log;
    MemoryModel model;
    QByteArray bytes;
};

SmallSnapshot MakeSmallSnapshot() {
    SmallSnapshot s{Join(MakeLines(80, 5), 0, 80), MemoryModel(), QByteArray()};
    const int skipped = ForEachStudyLogEntry(s.log, [&](const auto& e) { s.model.Apply(e); });
    s.bytes = FormatMemorySnapshot(s.model, s.log, s.log.size(), skipped);
    return s;
}

// Whatever a kill or the disk leaves of a snapshot, cut anywhere or one byte changed, it is not
// trusted; the snapshot itself is.
TEST(MemorySnapshot, NoPartOrChangeOfOneIsTrusted) {
    const SmallSnapshot s = MakeSmallSnapshot();
    const std::optional<MemorySnapshot> whole = ParseMemorySnapshot(s.bytes, s.log, {});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->coveredBytes, s.log.size());
    ExpectSameModel(whole->model, s.model);
    for (qsizetype size = 0; size < s.bytes.size(); ++size)
        ASSERT_FALSE(ParseMemorySnapshot(s.bytes.first(size), s.log, {})) << size << " bytes";
    for (qsizetype at = 0; at < s.bytes.size(); ++at) {
        for (const char flip : {'\x01', '\x80'}) {
            QByteArray changed = s.bytes;
            changed[at] = char(changed[at] ^ flip);
            ASSERT_FALSE(ParseMemorySnapshot(changed, s.log, {})) << "byte " << at;
        }
    }
    // Nor for a log that is shorter, or that does not end a line where the snapshot ends.
    EXPECT_FALSE(ParseMemorySnapshot(s.bytes, s.log.chopped(1), {}));
    EXPECT_TRUE(ParseMemorySnapshot(s.bytes, s.log + "more\n", {}));
}

// A snapshot made or changed by hand, its checks made to match again, is not trusted when it
// claims what a replay of the bytes it stands for could not give: words from nowhere (another
// user's, over a claim of 0 bytes of the log), more reviews of a word than lines naming it.
TEST(MemorySnapshot, AForgedSnapshotIsNotTrusted) {
    const SmallSnapshot s = MakeSmallSnapshot();
    const int skipped = ForEachStudyLogEntry(s.log, [](const auto&) {});
    // Where the covered size and its hash are: after the header line and the Qt version.
    const qsizetype covered =
        ("# Lexarion memory snapshot " + QByteArray::number(MemorySnapshotFormat) + '\n').size() +
        4 + qsizetype(qstrlen(qVersion()));
    // The snapshot `bytes` claiming to stand for the first `bytes` of the log, checks renewed.
    const auto claiming = [&](QByteArray bytes, qsizetype logBytes) {
        char field[16];
        qToLittleEndian(quint64(logBytes), field);
        qToLittleEndian(Xxh64(s.log.first(logBytes)), field + 8);
        bytes.replace(covered, 16, QByteArray(field, 16));
        bytes.chop(8);
        char check[8];
        qToLittleEndian(Xxh64(bytes), check);
        return bytes + QByteArray(check, 8);
    };
    const auto withEvents = [&](const std::vector<StudyLogEntry>& extra) {
        MemoryModel model = s.model;
        for (const StudyLogEntry& entry : extra)
            model.Apply(entry);
        return FormatMemorySnapshot(model, s.log, s.log.size(), skipped);
    };
    std::vector<StudyLogEntry> many;
    for (int i = 0; i < 200; ++i)
        many.push_back(Event(K::Graded, s.model.At(0).word.toUtf8().constData(),
                             At(2026, 5, 1, 9, 0).addDays(i), 3));
    const std::vector<std::pair<const char*, QByteArray>> forged = {
        {"holding words over 0 bytes", claiming(s.bytes, 0)},
        {"holding every word over the first line",
         claiming(s.bytes, s.log.indexOf('\n', s.log.indexOf('\n') + 1) + 1)},
        {"a word the log never names",
         withEvents({Event(K::Graded, "stranger", At(2026, 5, 1, 9, 0), 3)})},
        {"more reviews than lines naming the word", withEvents(many)},
    };
    ASSERT_TRUE(ParseMemorySnapshot(claiming(s.bytes, s.log.size()), s.log, {}));
    for (const auto& [name, bytes] : forged)
        EXPECT_FALSE(ParseMemorySnapshot(bytes, s.log, {})) << name;
    // An empty model over 0 bytes is what a replay of nothing gives.
    EXPECT_TRUE(ParseMemorySnapshot(FormatMemorySnapshot(MemoryModel(), s.log, 0, 0), s.log, {}));

    // Another user's snapshot put beside this user's log, claiming none of it: the log-in is the
    // log replayed, with none of the other's words.
    Folder alice;
    const std::vector<QByteArray> lines = MakeLines(BaseLines, 40);
    alice.WriteLog(Join(lines, 0, lines.size()));
    Folder bob;
    QByteArray bobsLog = QByteArray(StudyLogHeader) + '\n';
    for (const QByteArray& line : MakeLines(BaseLines, 41)) {
        if (std::optional<StudyLogEntry> entry = ParseStudyLogLine(line)) {
            entry->word.replace(u"word"_qs, u"bobs"_qs, Qt::CaseInsensitive);
            bobsLog += FormatStudyLogLine(*entry);
        }
    }
    bob.WriteLog(bobsLog);
    bob.LogIn();
    QByteArray bobs = bob.folder.Read("users/Alice/studylog.snapshot");
    ASSERT_FALSE(bobs.isEmpty());
    char empty[16];
    qToLittleEndian(quint64(0), empty);
    qToLittleEndian(Xxh64(QByteArrayView()), empty + 8);
    bobs.replace(covered, 16, QByteArray(empty, 16));
    bobs.chop(8);
    char check[8];
    qToLittleEndian(Xxh64(bobs), check);
    alice.folder.Write("users/Alice/studylog.snapshot", bobs + QByteArray(check, 8));
    const StudyMemory memory = alice.LogIn();
    const Replay expected = FullReplay(alice.log, alice.book, alice.settings);
    ExpectSameModel(memory.Model(), expected.model);
    EXPECT_EQ(memory.ReplayedEntries(), expected.entries);
}

// The snapshot is kept in the user's folder only: one that is a link into another user's folder
// is neither read nor written through; the link goes and a snapshot of the folder's own follows.
TEST(MemorySnapshot, ALinkOutOfTheUsersFolderIsNotFollowed) {
    Folder f;
    const std::vector<QByteArray> lines = MakeLines(BaseLines, 42);
    f.WriteLog(Join(lines, 0, lines.size()));
    f.folder.MakeFolder("users/Bob");
    f.LogIn();
    const QString bobs = f.folder.File("users/Bob/studylog.snapshot");
    ASSERT_TRUE(QFile::rename(f.snapshot, bobs));
    const QByteArray bobsBytes = f.folder.Read("users/Bob/studylog.snapshot");
    ASSERT_TRUE(QFile::link(bobs, f.snapshot));

    const StudyMemory memory = f.LogIn();
    const Replay expected = FullReplay(f.log, f.book, f.settings);
    ExpectSameModel(memory.Model(), expected.model);
    EXPECT_EQ(memory.ReplayedEntries(), expected.entries);
    EXPECT_EQ(f.folder.Read("users/Bob/studylog.snapshot"), bobsBytes);
    EXPECT_FALSE(QFileInfo(f.snapshot).isSymLink());
    EXPECT_TRUE(QFileInfo(f.snapshot).isFile());
}

// A process writing snapshots over and over is killed at random moments; after every kill the
// snapshot is missing or one of those written, whole, and the log-in equals the whole log
// replayed.
TEST(MemorySnapshot, AKillWhileWritingLeavesNothingTrustedWrongly) {
    Folder f;
    const std::vector<QByteArray> lines = MakeLines(3000, 11);
    const QByteArray log = Join(lines, 0, lines.size());
    f.WriteLog(log);
    const auto replayOf = [&](qsizetype covered) {
        Replay replay;
        replay.skipped = ForEachStudyLogEntry(log.first(covered), [&](const auto& e) {
            replay.model.Apply(e);
            ++replay.entries;
        });
        return replay;
    };
    const qsizetype halfway = Join(lines, 0, 1500).size();
    const Replay versions[2] = {replayOf(halfway), replayOf(log.size())};
    const qsizetype covered[2] = {halfway, log.size()};
    QByteArray written[2];
    for (int v = 0; v < 2; ++v)
        written[v] = FormatMemorySnapshot(versions[v].model, log, covered[v], versions[v].skipped);
    const Replay expected = FullReplay(f.log, f.book, f.settings);

    QRandomGenerator random(QRandomGenerator::global()->generate());
    int seen[2] = {0, 0};
    for (int kill = 0; kill < 30; ++kill) {
        SCOPED_TRACE(kill);
        QFile::remove(f.snapshot);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; i ^= 1)
                SaveMemorySnapshot(f.log, versions[i].model, log, covered[i], versions[i].skipped);
        }
        while (!QFileInfo::exists(f.snapshot))
            ::usleep(200);
        ::usleep(random.bounded(20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const QByteArray left = f.folder.Read("users/Alice/studylog.snapshot");
        const int version = left == written[0] ? 0 : left == written[1] ? 1 : -1;
        ASSERT_NE(version, -1) << left.size() << " bytes";
        ++seen[version];
        const StudyMemory memory = f.LogIn();
        ExpectSameModel(memory.Model(), expected.model);
        EXPECT_EQ(memory.SkippedLines(), expected.skipped);
        EXPECT_EQ(memory.ReplayedEntries(), expected.entries - versions[version].entries);
    }
    // The writer is always in the middle of a snapshot: the kills land while writing.
    std::printf("after %d kills the snapshot found was the first %d, the second %d times\n",
                seen[0] + seen[1], seen[0], seen[1]);
}

} // namespace
} // namespace lexarion
