#include "tests/support/headless-app.h"

namespace {

HeadlessApp* Current = nullptr;

void ConfigHook() {
    if (Current->config) Current->config();
}
bool SetupHook() { return Current->setup ? Current->setup() : true; }
void FrameHook() {
    if (Current->frame) Current->frame();
}

}  // namespace

int HeadlessApp::Run() {
    Current = this;
    int code = ZephraApp::Main(&os, &display, ZephraHooks{ConfigHook, SetupHook, FrameHook});
    Current = nullptr;
    return code;
}
