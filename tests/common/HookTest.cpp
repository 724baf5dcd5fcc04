/*
 * Checks the keyboard hook's decisions without installing a hook or sending input. One test sorts
 * virtual keys into special and plain; the other feeds whole key events to DecideHookKey and
 * compares the action and the two flags it returns. Those flags matter because the Ctrl and menu
 * state left by one key is an input of the next, so each row describes one step of a sequence with
 * the earlier state given explicitly.
 */
#include "common/Hook.h"

#include <gtest/gtest.h>

TEST(Hook, SpecialKeys)
{
    const WPARAM special[] = {VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_DELETE, VK_F1, VK_F5, VK_F8};
    // VK_PRIOR (0x21) and VK_HOME (0x24) lie between VK_SPACE (0x20) and VK_LEFT (0x25), so a
    // single range from Space to Down would fail here. VK_F9 marks the upper edge of the function
    // keys, just past VK_F8.
    const WPARAM plain[] = {VK_F9, VK_RETURN, VK_TAB, VK_ESCAPE, VK_PRIOR, VK_HOME, 'A', VK_CONTROL};
    for (WPARAM vk : special)
        EXPECT_TRUE(cHook::IsSpecialKey(vk)) << vk;
    for (WPARAM vk : plain)
        EXPECT_FALSE(cHook::IsSpecialKey(vk)) << vk;
}

// The decision depends on several conditions at once, so rows often differ in a single input. S
// with Ctrl held is passed on in a modeless window but posted as a key-down in a modal one;
// without Ctrl the modeless window gets the posted key-down too. Likewise an arrow is posted as
// special only while the input method is idle: during a composition, or with no input context, it
// becomes an ordinary key-down.
TEST(Hook, KeyRules)
{
    using A = HookAction;
    // The input method has three states, not two: Esc with no window hook is discarded only when
    // idle, and passed on both while composing and without a context.
    const ImeState idle = ImeState::Idle, comp = ImeState::Composing, none = ImeState::NoContext;
    // The event is filled by position and its trailing flags may be left out, which makes them
    // false. In "menu's letter repeating" the last four values are Alt false, repeat true, in a
    // menu false, press went to a menu true. The result is Discard, with the menu flag still set.
    // Clearing only the repeat flag gives the "new press" row: PostKeyDown, and the flag is
    // dropped.
    struct Row
    {
        const char* label;
        // vk, key up, has hook, modeless, ime, ctrl held before; then Alt held, repeat, in a menu,
        // the key's press went to a menu, the window is one that Esc cancels
        HookKeyEvent ev;
        A action;
        // Ctrl's state after the event, tracked even when the key itself is passed on: Ctrl down
        // in a modeless window yields PassOn and true, and Ctrl up over a message box yields
        // PassOn and false.
        bool ctrlAfter;
        // Set when a letter or Enter goes to an open menu, so that its repeats and release can be
        // recognised later; Shift does not set it. The release clears it, whether the menu is
        // still open or not. Rows that omit the value expect false.
        bool menuAfter = false;
    } rows[] = {
        {"Esc over a message box", {VK_ESCAPE, false, false, false, idle, false}, A::Discard, false},
        {"Esc up over a message box", {VK_ESCAPE, true, false, false, idle, false}, A::Discard, false},
        {"Esc cancelling a composition", {VK_ESCAPE, false, false, false, comp, false}, A::PassOn, false},
        {"Esc without an input context", {VK_ESCAPE, false, false, false, none, false}, A::PassOn, false},
        // A file dialog or the folder browser is cancelled by Esc.
        {"Esc in a file dialog",
         {VK_ESCAPE, false, false, false, idle, false, false, false, false, false, true}, A::PassOn, false},
        {"other key without hook", {'A', false, false, false, idle, false}, A::PassOn, false},
        {"letter in a dialog", {'A', false, true, false, idle, false}, A::PostKeyDown, false},
        // The dialog manager acts on Tab, Enter and Esc as typed (or the focused control takes
        // them): a copy would act a second time.
        {"Esc in a dialog", {VK_ESCAPE, false, true, false, idle, false}, A::PassOn, false},
        {"Esc in a modeless window", {VK_ESCAPE, false, true, true, idle, false}, A::PassOn, false},
        {"F5 in a dialog", {VK_F5, false, true, false, idle, false}, A::PostSpecial, false},
        {"arrow in a modeless window with Ctrl", {VK_LEFT, false, true, true, idle, true}, A::PostSpecial, true},
        {"arrow during a composition", {VK_LEFT, false, true, false, comp, false}, A::PostKeyDown, false},
        {"arrow without an input context", {VK_LEFT, false, true, false, none, false}, A::PostKeyDown, false},
        {"Enter during a composition", {VK_RETURN, false, true, false, comp, false}, A::PassOn, false},
        {"Enter", {VK_RETURN, false, true, false, idle, false}, A::PassOn, false},
        {"Enter in a modeless window", {VK_RETURN, false, true, true, idle, false}, A::PassOn, false},
        {"Enter repeating", {VK_RETURN, false, true, false, idle, false, false, true}, A::PassOn, false},
        {"Tab", {VK_TAB, false, true, false, idle, false}, A::PassOn, false},
        {"Ctrl down, modal", {VK_CONTROL, false, true, false, idle, false}, A::PostKeyDown, true},
        {"Ctrl down, modeless", {VK_CONTROL, false, true, true, idle, false}, A::PassOn, true},
        {"S with Ctrl, modeless", {'S', false, true, true, idle, true}, A::PassOn, true},
        {"S with Ctrl, modal", {'S', false, true, false, idle, true}, A::PostKeyDown, true},
        {"S alone, modeless", {'S', false, true, true, idle, false}, A::PostKeyDown, false},
        {"S up with Ctrl, modeless", {'S', true, true, true, idle, true}, A::PassOn, true},
        {"Ctrl up, modeless", {VK_CONTROL, true, true, true, idle, true}, A::PostKeyUp, false},
        {"S up, modal", {'S', true, true, false, idle, true}, A::PostKeyUp, true},
        {"Ctrl up over a message box", {VK_CONTROL, true, false, false, idle, true}, A::PassOn, false},
        // The menus' keys are never copied: a copy reaches the menu as a second letter.
        {"Alt down", {VK_MENU, false, true, true, idle, false, true}, A::PassOn, false},
        {"letter with Alt", {'S', false, true, true, idle, false, true}, A::PassOn, false},
        {"letter with Alt, modal", {'O', false, true, false, idle, false, true}, A::PassOn, false},
        {"F10", {VK_F10, false, true, true, idle, false}, A::PassOn, false},
        {"letter in an open menu", {'E', false, true, true, idle, false, false, false, true}, A::PassOn, false, true},
        {"Enter in an open menu", {VK_RETURN, false, true, true, idle, false, false, false, true}, A::PassOn, false,
         true},
        {"Shift in an open menu", {VK_SHIFT, false, true, true, idle, false, false, false, true}, A::PassOn, false},
        {"Ctrl up in an open menu", {VK_CONTROL, true, true, true, idle, true, false, false, true}, A::PassOn, false},
        {"letter up in the menu that took it", {'E', true, true, true, idle, false, false, false, true, true},
         A::PassOn, false},
        // The rest of a key that a menu took goes nowhere once the menu has closed.
        {"menu's letter up in the window its item opened", {'E', true, true, false, idle, false, false, false, false, true},
         A::Discard, false},
        {"menu's letter up in a message box", {'E', true, false, false, idle, false, false, false, false, true},
         A::Discard, false},
        {"menu's letter repeating", {'E', false, true, false, idle, false, false, true, false, true}, A::Discard, false,
         true},
        {"new press after a lost release", {'E', false, true, false, idle, false, false, false, false, true},
         A::PostKeyDown, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        HookKeyResult res = DecideHookKey(r.ev);
        // Compared as integers so that a failure prints plain numbers; the label in the trace
        // names the row.
        EXPECT_EQ(static_cast<int>(res.action), static_cast<int>(r.action));
        EXPECT_EQ(res.bCtrlHeld, r.ctrlAfter);
        EXPECT_EQ(res.bMenuKey, r.menuAfter);
    }
}
