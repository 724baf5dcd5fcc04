#include "common/Hook.h"

#include <gtest/gtest.h>

TEST(Hook, SpecialKeys)
{
    const WPARAM special[] = {VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_DELETE, VK_F1, VK_F5, VK_F8};
    const WPARAM plain[] = {VK_F9, VK_RETURN, VK_TAB, VK_ESCAPE, VK_PRIOR, VK_HOME, 'A', VK_CONTROL};
    for (WPARAM vk : special)
        EXPECT_TRUE(cHook::IsSpecialKey(vk)) << vk;
    for (WPARAM vk : plain)
        EXPECT_FALSE(cHook::IsSpecialKey(vk)) << vk;
}

TEST(Hook, KeyRules)
{
    using A = HookAction;
    const ImeState idle = ImeState::Idle, comp = ImeState::Composing, none = ImeState::NoContext;
    struct Row
    {
        const char* label;
        HookKeyEvent ev; // vk, key up, has hook, modeless, ime, ctrl held before
        A action;
        bool ctrlAfter;
    } rows[] = {
        {"Esc over a message box", {VK_ESCAPE, false, false, false, idle, false}, A::Discard, false},
        {"Esc up over a message box", {VK_ESCAPE, true, false, false, idle, false}, A::Discard, false},
        {"Esc cancelling a composition", {VK_ESCAPE, false, false, false, comp, false}, A::PassOn, false},
        {"Esc without an input context", {VK_ESCAPE, false, false, false, none, false}, A::PassOn, false},
        {"other key without hook", {'A', false, false, false, idle, false}, A::PassOn, false},
        {"letter in a dialog", {'A', false, true, false, idle, false}, A::PostKeyDown, false},
        {"Esc in a dialog", {VK_ESCAPE, false, true, false, idle, false}, A::PostKeyDown, false},
        {"F5 in a dialog", {VK_F5, false, true, false, idle, false}, A::PostSpecial, false},
        {"arrow in a modeless window with Ctrl", {VK_LEFT, false, true, true, idle, true}, A::PostSpecial, true},
        {"arrow during a composition", {VK_LEFT, false, true, false, comp, false}, A::PostKeyDown, false},
        {"arrow without an input context", {VK_LEFT, false, true, false, none, false}, A::PostKeyDown, false},
        {"Enter during a composition", {VK_RETURN, false, true, false, comp, false}, A::PassOn, false},
        {"Enter", {VK_RETURN, false, true, false, idle, false}, A::PostKeyDown, false},
        {"Tab", {VK_TAB, false, true, false, idle, false}, A::PassOn, false},
        {"Ctrl down, modal", {VK_CONTROL, false, true, false, idle, false}, A::PostKeyDown, true},
        {"Ctrl down, modeless", {VK_CONTROL, false, true, true, idle, false}, A::PassOn, true},
        {"S with Ctrl, modeless", {'S', false, true, true, idle, true}, A::PassOn, true},
        {"S with Ctrl, modal", {'S', false, true, false, idle, true}, A::PostKeyDown, true},
        {"S alone, modeless", {'S', false, true, true, idle, false}, A::PostKeyDown, false},
        {"S up with Ctrl, modeless", {'S', true, true, true, idle, true}, A::PassOn, true},
        {"Ctrl up, modeless", {VK_CONTROL, true, true, true, idle, true}, A::PostKeyUp, false},
        {"S up, modal", {'S', true, true, false, idle, true}, A::PostKeyUp, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        HookKeyResult res = DecideHookKey(r.ev);
        EXPECT_EQ(static_cast<int>(res.action), static_cast<int>(r.action));
        EXPECT_EQ(res.bCtrlHeld, r.ctrlAfter);
    }
}
