// Speech through its module: nothing of the synthesizers or the audio output is mapped until
// something is said or the voices are asked for; then the installed voices speak as before. A
// module that cannot be loaded leaves the program silent and says so.

#include "platform/speechmodule.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace lexarion;

namespace {

bool Mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

const char* const SpeechLibraries[] = {"liblexarion-speech.so", "libespeak-ng.so", "libflite.so",
                                       "libQt6Multimedia.so"};

} // namespace

class SpeechModuleTest : public QObject {
    Q_OBJECT
private slots:
    void theModuleComesWithTheFirstWordSaid();
    void aMissingModuleLeavesTheProgramSilentAndSaysWhy();
};

void SpeechModuleTest::theModuleComesWithTheFirstWordSaid() {
    ModuleSpeech speech(SpeechOutput::Silent);
    speech.SetSpeed(300);
    speech.SetMode(2);
    speech.Stop();
    QVERIFY(!speech.IsSpeaking());
    for (const char* library : SpeechLibraries)
        QVERIFY2(!Mapped(library), library);
    QVERIFY(!speech.Loaded());

    QSignalSpy started(&speech, &SpeechEngine::SpeakingStarted);
    QSignalSpy finished(&speech, &SpeechEngine::SpeakingFinished);
    speech.Speak(QStringLiteral("hello"));
    QVERIFY(speech.Loaded());
    QVERIFY(speech.IsSpeaking());
    QVERIFY(finished.wait(20000));
    QCOMPARE(started.size(), 1);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!speech.IsSpeaking());
    for (const char* library : SpeechLibraries)
        QVERIFY2(Mapped(library), library);
    // Flite's natural voice first, espeak-ng's British English second, as numbered before.
    QVERIFY(speech.ModeCount() >= 2);
    QVERIFY(!speech.ModeName(1).isEmpty());
    QVERIFY(speech.Problem().isEmpty());
}

void SpeechModuleTest::aMissingModuleLeavesTheProgramSilentAndSaysWhy() {
    ModuleSpeech speech(SpeechOutput::Silent, "liblexarion-missing.so");
    QSignalSpy started(&speech, &SpeechEngine::SpeakingStarted);
    speech.Speak(QStringLiteral("hello"));
    QVERIFY(!speech.IsSpeaking());
    QCOMPARE(speech.ModeCount(), 0);
    QCOMPARE(speech.ModeName(1), QString());
    QVERIFY(!started.wait(300));
    QVERIFY2(
        speech.Problem().startsWith(QStringLiteral("朗读组件 liblexarion-missing.so 无法载入（")),
        qPrintable(speech.Problem()));
}

QTEST_GUILESS_MAIN(SpeechModuleTest)
#include "speechmodule_test.moc"
