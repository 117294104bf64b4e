/*
 * Free-function hooks forward the framework's calls to the running app's closures through one
 * shared pointer, so runs must not nest.
 */
#include "tests/support/headless-app.h"

#include "framework/zephra-audio.h"

namespace {

HeadlessApp* Current = nullptr;

void ConfigHook() {
    if (Current->config) Current->config();
}
// An absent setup closure reports success.
bool SetupHook() { return Current->setup ? Current->setup() : true; }
void FrameHook() {
    if (Current->frame) Current->frame();
}

}  // namespace

int HeadlessApp::Run() {
    Current = this;
    SoundGeneric* host_sound = ZephraAudio::Platform;
    ZephraAudio::Platform = &sound;
    int code = ZephraApp::Main(&os, &display, ZephraHooks{ConfigHook, SetupHook, FrameHook});
    // Put back because sound is a member and dies with this object.
    ZephraAudio::Platform = host_sound;
    Current = nullptr;
    return code;
}
