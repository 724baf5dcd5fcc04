#pragma once
// Answers the program's message boxes in a test and records what they showed.
// While a recorder lives it replaces the box hook; answers are taken from the queue in order, then
// the default answer; a default of 0 picks the safe button of the box type (OK, Cancel, No).
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

struct RecordedBox
{
    HWND hOwner;
    std::string text;
    std::string caption;
    UINT uType;
};

class cBoxRecorder
{
public:
    explicit cBoxRecorder(int nDefaultAnswer = 0);
    ~cBoxRecorder();
    cBoxRecorder(const cBoxRecorder&) = delete;
    cBoxRecorder& operator=(const cBoxRecorder&) = delete;

    void Answer(int nButton) { m_Answers.push_back(nButton); }
    const std::vector<RecordedBox>& Boxes() const { return m_Boxes; }
    size_t Count() const { return m_Boxes.size(); }
    const RecordedBox& Last() const { return m_Boxes.back(); }
    // The texts of the boxes shown, in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const RecordedBox& box : m_Boxes)
            texts.push_back(box.text);
        return texts;
    }
    void Clear() { m_Boxes.clear(); }

    // The button a box of this type gets when nobody chose one.
    static int SafeAnswer(UINT uType);

private:
    static int Hook(HWND hOwner, const char* lpText, const char* lpCaption, UINT uType);

    std::vector<RecordedBox> m_Boxes;
    std::deque<int> m_Answers;
    int m_nDefault;
    void* m_lpPrevHook;
    cBoxRecorder* m_lpPrev;
};
