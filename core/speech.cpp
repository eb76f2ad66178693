/*
 * Wraps the speech engine so that a new text cuts off the one being spoken, and sets the engine's
 * mode and speed from the user's settings.
 */
#include "core/speech.h"

#include "core/settings.h"
#include "platform/speechengine.h"

#include <limits>

namespace lexarion {

void SpeakText(SpeechEngine* engine, const QString& text) {
    if (!engine)
        return;
    StopSpeaking(engine);
    engine->Speak(text);
}

void StopSpeaking(SpeechEngine* engine) {
    if (engine && engine->IsSpeaking())
        engine->Stop();
}

void ApplySpeechSettings(const AppState& app, SpeechEngine& engine) {
    engine.SetMode(Read(app, setting::SpeakMode));
    engine.SetSpeed(Read(app, setting::SpeakSpeed));
}

} // namespace lexarion
