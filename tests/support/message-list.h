// The message list and the sample game texts of a running game, in place while the
// object lives, for tests of the world's messages.
#pragma once
#include "core/g_message_pool.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/text_lib.h"
#include "tests/support/sample-data.h"

struct MessageList {
    G_MESSAGE_POOL Pool;
    TEXT_LIB Texts{(SampleDataRoot() + "/data/misc/text.eng").c_str()};

    MessageList() {
        // The English library numbers its texts from 283; an earlier test may have chosen another language.
        OstvalePrefs.Language = LANGUAGE_ENGLISH;
        SetMessageConstants();
        Pool.Construct(G_MESSAGE_POOL_CAPACITY);
        lpMESSAGEPOOL = &Pool;
        lpNAME_LIBRARY = &Texts;
    }
    ~MessageList() {
        lpMESSAGEPOOL = nullptr;
        lpNAME_LIBRARY = nullptr;
    }
    MessageList(const MessageList&) = delete;
    MessageList& operator=(const MessageList&) = delete;

    u32 Count() const { return Pool.Used; }
    // As a game without its text library: texts are not found.
    void TextsMissing(bool missing) { lpNAME_LIBRARY = missing ? nullptr : &Texts; }
};
