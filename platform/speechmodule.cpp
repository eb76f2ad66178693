/*
 * Loads the speech module lazily: Engine() asks ProgramModule for the entry, makes the module's
 * engine once and passes on the speed and mode stored so far. Speak, ModeCount, ModeName and
 * Problem can trigger that load. Stop, IsSpeaking and the setters only reach an engine already
 * made, and the setters keep their values for it. The engine's callbacks re-emit SpeakingStarted
 * and SpeakingFinished from this object.
 */
#include "platform/speechmodule.h"

#include <QDebug>

namespace lexarion {

ModuleSpeech::ModuleSpeech(SpeechOutput output, const char* moduleFile, QObject* parent)
    : SpeechEngine(parent), output_(output), module_(moduleFile, SpeechModuleEntry) {}

ModuleSpeech::~ModuleSpeech() = default;

SpeechEngine* ModuleSpeech::Engine() const {
    if (tried_)
        return engine_.get();
    // Set before the attempt, so a module that fails is tried and warned about once; later calls
    // return the still null engine.
    tried_ = true;
    const auto make = reinterpret_cast<MakeModuleSpeech>(module_.Entry());
    if (!make) {
        qWarning().noquote() << Problem();
        return nullptr;
    }
    // The callbacks need a non-const pointer to emit signals from this const method.
    auto* self = const_cast<ModuleSpeech*>(this);
    engine_.reset(make(
        output_, [self] { emit self->SpeakingStarted(); },
        [self] { emit self->SpeakingFinished(); }));
    engine_->SetSpeed(speed_);
    engine_->SetMode(mode_);
    return engine_.get();
}

void ModuleSpeech::Speak(const QString& text) {
    if (SpeechEngine* engine = Engine())
        engine->Speak(text);
}

// Nothing can be speaking before the first Speak(): stopping loads nothing.
void ModuleSpeech::Stop() {
    if (engine_)
        engine_->Stop();
}

bool ModuleSpeech::IsSpeaking() const {
    return engine_ && engine_->IsSpeaking();
}

void ModuleSpeech::SetSpeed(int wordsPerMinute) {
    speed_ = wordsPerMinute;
    if (engine_)
        engine_->SetSpeed(wordsPerMinute);
}

void ModuleSpeech::SetMode(int mode) {
    mode_ = mode;
    if (engine_)
        engine_->SetMode(mode);
}

int ModuleSpeech::ModeCount() const {
    SpeechEngine* engine = Engine();
    return engine ? engine->ModeCount() : 0;
}

QString ModuleSpeech::ModeName(int mode) const {
    SpeechEngine* engine = Engine();
    return engine ? engine->ModeName(mode) : QString();
}

QString ModuleSpeech::Problem() const {
    const QString problem = module_.Problem();
    if (!problem.isEmpty())
        return QStringLiteral("朗读组件 %1 无法载入（%2），单词不会读出。")
            .arg(QString::fromLatin1(module_.FileName()), problem);
    if (Engine() && Engine()->ModeCount() == 0)
        return QStringLiteral("没有找到可用的朗读语音，单词不会读出。");
    return {};
}

} // namespace lexarion
