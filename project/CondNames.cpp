/*
 * Holds the display texts for the numbers stored in conditions and in status and variable
 * operations. An entry's position is its stored value, so texts may be reworded, but reordering
 * them changes what existing records show.
 */
#include "project/CondNames.h"

// Each table is defined without a bound, so a wrong entry count conflicts with its declaration.

const std::string g_CondKindNames[] = {
    "", "コモン変数条件", "ステージ変数条件", "キャラ変数条件", "ステータス条件", "ステータス条件2",
    "ステータス条件3", "距離条件",
};

const std::string g_CondModeNames[] = {
    "全ての条件が真なら成立", "1つ以上の条件が真なら成立", "",
};

const std::string g_CondTargetNames[] = {
    "主人公", "ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4", "",
};

const std::string g_CondDirNames[] = {
    "横", "前", "後", "縦", "前Y", "後Y", "円", "",
};

const std::string g_CondRangeNames[] = {"以内", "外", ""};

const std::string g_CondShowNames[] = {
    "表示しない", "表示する", "テストプレイ時のみ表示", "",
};

const std::string g_CharaVarNames[] = {
    "1 キャラ変数-1", "2 キャラ変数-2", "3 キャラ変数-3", "4 キャラ変数-4",
    "5 キャラ変数-5", "6 キャラ変数-6", "7 キャラ変数-7", "8 キャラ変数-8", "",
};

const std::string g_OperatorNames[] = {
    "＝", "＋", "－", "×", "÷", "÷ X の余り", "X ％", "",
};

// Codes 2 and 3 include equality, 4 and 5 exclude it.
const std::string g_CompareNames[] = {
    "である", "でない", "以上", "以下", "より上", "より下", "の倍数である", "の倍数でない", "",
};

const std::string g_IfNames[] = {"なら", "でないなら", ""};
