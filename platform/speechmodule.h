#pragma once

// Speech through the speech module, liblexarion-speech.so: the synthesizers (espeak-ng, Flite)
// and the audio output (Qt Multimedia) with the libraries behind them, opened the first time
// something is said or the voices are asked for, so that the program starts without them.

#include "platform/programmodule.h"
#include "platform/speechengine.h"

#include <functional>
#include <memory>

namespace lexarion {

enum class SpeechOutput { Device, Silent };

// The module's entry: an engine speaking with every installed voice on `output`, calling
// `started` and `finished` at each utterance's beginning and end. The caller owns the engine.
using MakeModuleSpeech = SpeechEngine* (*)(SpeechOutput output, std::function<void()> started,
                                           std::function<void()> finished);
inline constexpr char SpeechModuleFile[] = "liblexarion-speech.so";
inline constexpr char SpeechModuleEntry[] = "lexarion_speech_engine";

class ModuleSpeech : public SpeechEngine {
    Q_OBJECT
public:
    explicit ModuleSpeech(SpeechOutput output = SpeechOutput::Device,
                          const char* moduleFile = SpeechModuleFile, QObject* parent = nullptr);
    ~ModuleSpeech() override;

    // True once the module has been loaded and its engine made.
    bool Loaded() const { return engine_ != nullptr; }

    void Speak(const QString& text) override;
    void Stop() override;
    bool IsSpeaking() const override;
    void SetSpeed(int wordsPerMinute) override;
    void SetMode(int mode) override;
    int ModeCount() const override;
    QString ModeName(int mode) const override;
    QString Problem() const override;

private:
    // The module's engine, made at the first call; null when the module cannot be loaded.
    SpeechEngine* Engine() const;

    SpeechOutput output_;
    mutable ProgramModule module_;
    mutable std::unique_ptr<SpeechEngine> engine_;
    mutable bool tried_ = false;
    int speed_ = 170;
    int mode_ = 1;
};

} // namespace lexarion
