// The briefing: the campaign map with a flag for every mission, those before the briefed one
// reached, the route to it in dots, the paper with the briefing text and the start button,
// and the spoken briefing.
#include "core/x_services.h"
#include "framework/zephra-string.h"
#include "frontend/z_main_desktop.h"
#include "frontend/z_main_text_paper_button.h"
#include "gui/gui_bob_view.h"
#include "gui/z_main_text_view.h"

namespace {

struct POSITION {
    u32 X, Y;
};

const POSITION Z_MAIN_MISSION_FLAG_POSITIONS[21] = {
    {178, 683}, {171, 468}, {331, 613}, {453, 639}, {408, 538}, {360, 433}, {108, 360},
    {153, 205}, {319, 306}, {395, 283}, {489, 303}, {561, 534}, {748, 523}, {896, 564},
    {592, 302}, {834, 190}, {711, 160}, {607, 54},  {733, 92},  {834, 63},  {0, 0},
};

// Row k: the dots of the route to mission k + 1; (0, 0) is no dot.
const POSITION Z_MAIN_MISSION_EDGE_POSITIONS[20][10] = {
    {{222, 664}, {235, 641}, {247, 616}, {252, 588}, {235, 563}},
    {{222, 664}, {235, 641}, {247, 616}, {252, 588}, {235, 563}, {213, 547}, {197, 526}, {188, 496}},
    {{222, 664}, {235, 641}, {247, 616}, {272, 622}, {302, 622}},
    {{358, 630}, {389, 639}, {427, 647}},
    {{477, 645}, {505, 629}, {496, 598}, {489, 563}, {460, 554}, {427, 552}},
    {{411, 511}, {383, 504}, {361, 489}, {355, 463}},
    {{333, 416}, {303, 404}, {270, 389}, {239, 377}, {205, 377}, {175, 380}, {143, 377}},
    {{135, 348}, {145, 322}, {159, 296}, {171, 268}, {161, 240}},
    {{173, 223}, {197, 239}, {227, 242}, {254, 248}, {279, 259}, {301, 276}},
    {{343, 296}, {370, 292}},
    {{422, 290}, {454, 294}},
    {{477, 645}, {505, 629}, {496, 598}, {521, 576}, {542, 557}},
    {{597, 532}, {630, 536}, {667, 542}, {699, 544}, {726, 534}},
    {{766, 539}, {789, 555}, {815, 566}, {840, 576}, {868, 571}},
    {{511, 314}, {542, 315}, {571, 312}},
    {{621, 308}, {652, 300}, {679, 288}, {703, 274}, {720, 256}, {733, 231}, {758, 221}, {789, 218}, {814, 209}},
    {{814, 209}, {789, 218}, {758, 221}, {746, 199}, {726, 179}},
    {{664, 131}, {651, 106}, {634, 84}},
    {{641, 62}, {670, 64}, {700, 62}, {725, 70}},
    {{763, 90}, {787, 75}, {817, 80}},
};

// By mission: 0 puts the text box at the bottom right, any other value at the top left.
const u8 Z_MAIN_MISSION_SCROLL_POSITION[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};

constexpr s32 BOX_RIGHT_X = 664, BOX_RIGHT_Y = 368;
constexpr u16 TEXT_BRIEFING = 179, TEXT_START = 12;

}  // namespace

void Z_MAIN_DESKTOP::InitMissionBriefing() {
    const uintptr_t mission = GameParam;
    // Outside the campaign every flag is reached and no route leads anywhere.
    const bool campaign = mission >= 1 && mission <= Z_MAIN_CAMPAIGN_MISSIONS;
    for (u32 k = 0; k < Z_MAIN_CAMPAIGN_MISSIONS; k++) {
        auto* flag = new GUI_BOB_VIEW();
        flag->Construct(SYS_RECT::Of((s32)Z_MAIN_MISSION_FLAG_POSITIONS[k].X, (s32)Z_MAIN_MISSION_FLAG_POSITIONS[k].Y, 30, 30),
                        GetBob(!campaign || k < mission ? Z_MAIN_BOB_FLAG_REACHED : Z_MAIN_BOB_FLAG), nullptr,
                        GUI_BOB_NO_BACKGROUND);
        Add(flag);
    }
    if (campaign)
        for (const POSITION& dot : Z_MAIN_MISSION_EDGE_POSITIONS[mission - 1]) {
            if (!dot.X && !dot.Y) continue;
            auto* view = new GUI_BOB_VIEW();
            view->Construct(SYS_RECT::Of((s32)dot.X, (s32)dot.Y, 20, 20), GetBob(Z_MAIN_BOB_ROUTE_DOT), nullptr,
                            GUI_BOB_NO_BACKGROUND);
            Add(view);
        }
    const bool left = mission < sizeof Z_MAIN_MISSION_SCROLL_POSITION && Z_MAIN_MISSION_SCROLL_POSITION[mission];
    BriefingX = left ? 0 : BOX_RIGHT_X;
    BriefingY = left ? 0 : BOX_RIGHT_Y;
    auto* paper = new GUI_BOB_VIEW();
    paper->Construct(SYS_RECT::Of(BriefingX, BriefingY, 360, 400), GetBob(Z_MAIN_BOB_PAPER), nullptr, GUI_BOB_NO_BACKGROUND);
    Add(paper);
    // Number 200 and beyond are not briefings.
    const char* text = mission <= Z_MAIN_CAMPAIGN_MISSIONS ? GetText((u16)(TEXT_BRIEFING + mission)) : "";
    auto* view = new Z_MAIN_TEXT_VIEW();
    view->Construct(SYS_RECT::Of(BriefingX + 20, BriefingY + 63, 320, 300), text, 4, 0, Z_MAIN_ALIGN_TOP_LEFT);
    Add(view);
    Add(new Z_MAIN_TEXT_PAPER_BUTTON(SYS_RECT::Of(BriefingX + 260, BriefingY + 360, 90, 30), 45, TEXT_START, 4,
                                     GUI_NO_ACCESS_KEY));
    char speech[32];
    ZephraString::StringPrint(speech, sizeof speech, "briefings/miss%2.2u", (u32)mission);
    lpXSERVICES->Play2DFileFromDisk(speech);
}
