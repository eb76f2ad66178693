// The speech module's entry: the engine over every installed voice.

#include "platform/speechmodule.h"
#include "platform/synthesizedspeech.h"
#include "platform/voicelineup.h"

// Exported with C linkage and default visibility so that dlsym finds it under the plain name held
// in SpeechModuleEntry; the caller owns the returned engine.
extern "C" __attribute__((visibility("default"))) lexarion::SpeechEngine*
lexarion_speech_engine(lexarion::SpeechOutput output, std::function<void()> started,
                       std::function<void()> finished) {
    using namespace lexarion;
    auto* engine = new SynthesizedSpeech(
        InstalledVoices(), output == SpeechOutput::Silent ? SynthesizedSpeech::Output::Silent
                                                          : SynthesizedSpeech::Output::Device);
    // The engine is also the context object, so both connections end when the engine is destroyed.
    QObject::connect(engine, &SpeechEngine::SpeakingStarted, engine, std::move(started));
    QObject::connect(engine, &SpeechEngine::SpeakingFinished, engine, std::move(finished));
    return engine;
}
