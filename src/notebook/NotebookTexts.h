// The texts of the notebook that a reader or a user of the notebook meets (UTF-8): what
// the index and the page headers say, and the messages of a notebook's update. Messages
// shared with the conversion (a file that is no ink file, a page not written) are those
// of platform/Texts.h.
#pragma once

namespace softkey::texts {

// The index: the search box, and what it shows when no entry is there or matches.
inline constexpr const char* NOTEBOOK_SEARCH = "検索";
inline constexpr const char* NOTEBOOK_SEARCH_HINT = "書いた文字で検索";
inline constexpr const char* NOTEBOOK_EMPTY = "ページはまだありません。";
inline constexpr const char* NOTEBOOK_NO_MATCH = "一致するページはありません。";
// An entry whose ink file could not be read, and one whose page could not be written.
inline constexpr const char* NOTEBOOK_ENTRY_INVALID = "インクファイルとして読めません。";
inline constexpr const char* NOTEBOOK_ENTRY_FAILED = "ページを書き出せませんでした。";

// The header of each page: back to the index, the page before and after it.
inline constexpr const char* NOTEBOOK_TO_INDEX = "目次";
inline constexpr const char* NOTEBOOK_PREVIOUS = "← 前";
inline constexpr const char* NOTEBOOK_NEXT = "次 →";

// The day of the week after a date: 2026年12月17日(木).
inline constexpr const char* const NOTEBOOK_WEEKDAYS[7] = {"日", "月", "火", "水", "木", "金", "土"};

// A page that differs from what the notebook wrote is the user's: it is left as it is.
inline constexpr const char* NOTEBOOK_PAGE_EDITED =
    "このページは書き出した後に編集されているため、書き換えませんでした。作り直すにはページを削除してください。";
inline constexpr const char* NOTEBOOK_PAGE_NOT_OURS =
    "同じ名前のファイルがすでにあり、このノートが書いたものではないため、書き換えませんでした。";
inline constexpr const char* NOTEBOOK_EDITED_PAGE_KEPT =
    "インクファイルはなくなりましたが、このページは書き出した後に編集されているため、残しました。";
// A file at the name of a page's or a picture's that is not the notebook's, where the
// page of an ink file that is gone was: it stays.
inline constexpr const char* NOTEBOOK_FILE_NOT_OURS_KEPT =
    "インクファイルはなくなりましたが、このファイルはこのノートが書いたものではないため、残しました。";
// A folder on the way to a page that is a link (or no folder): nothing is written into it
// nor removed from it, so that nothing outside the notebook's folder is touched.
inline constexpr const char* NOTEBOOK_FOLDER_NOT_PLAIN =
    "リンクまたはフォルダ以外のものがこの名前にあるため、この中には書き出しも削除もしませんでした。";
// The manifest could not be written (the system's reason follows).
inline constexpr const char* NOTEBOOK_MANIFEST_FAILED = "ノートの記録ファイルを書き出せませんでした";
// The journal could not be written (the system's reason follows): no file is placed.
inline constexpr const char* NOTEBOOK_JOURNAL_FAILED = "ノートの作業記録を書き出せないため、ファイルを置きませんでした";
// The folder holds the state of the other kind of notebook folder (a site's, where the
// Markdown notes go, or the other way round): nothing is written into it.
inline constexpr const char* NOTEBOOK_OTHER_KIND =
    "このフォルダには別のノートの記録があるため、何も書き出しませんでした。別のフォルダを選んでください。";
// An ink file whose name holds a control character or a backslash, or whose path is too
// long: the notebook's records cannot hold it safely, so it is not converted.
inline constexpr const char* NOTEBOOK_NAME_REFUSED =
    "名前に制御文字または\\が含まれるか、パスが長すぎるため、変換しませんでした。名前を変えてください。";
// Exports refused before anything is written: a PDF whose name is that of an ink file or
// of a notebook's record, and Markdown notes into a folder that holds a site.
inline constexpr const char* NOTEBOOK_PDF_IS_INK =
    "インクファイルを置き換えることになるため、PDFファイルを書き出しませんでした。別の名前を選んでください。";
inline constexpr const char* NOTEBOOK_PDF_IS_STATE =
    "ノートの記録ファイルを置き換えることになるため、PDFファイルを書き出しませんでした。別の名前を選んでください。";
inline constexpr const char* NOTEBOOK_NOTES_HOLD_A_SITE =
    "このフォルダにはノートのサイトがあるため、Markdownのノートを書き出しませんでした。別のフォルダを選んでください。";
// A page would take the index's name.
inline constexpr const char* NOTEBOOK_NAME_OF_INDEX = "目次と同じ名前のページになるため、変換しませんでした。";
// The notebook as one PDF: it could not be written (the system's reason follows); it was
// not, as it was stopped.
inline constexpr const char* NOTEBOOK_PDF_FAILED = "PDFファイルを書き出せませんでした";
inline constexpr const char* NOTEBOOK_PDF_STOPPED = "中止したため、PDFファイルは書き出しませんでした。";
// A line of a notebook's state file (its manifest or journal) that is not used: %1 is
// its number, %2 one of the reasons below. The file is named before it.
inline constexpr const char* MANIFEST_LINE_PASSED_OVER = "%1行目は使えないため、読み飛ばしました（%2）。";
// After the first few such lines of a file, how many were passed over in all (%1).
inline constexpr const char* MANIFEST_LINES_PASSED_OVER = "使えない行を合わせて%1行読み飛ばしました。";
inline constexpr const char* MANIFEST_NOT_AN_ENTRY = "記録の形式ではありません";
inline constexpr const char* MANIFEST_DAMAGED = "壊れた値があります";
inline constexpr const char* MANIFEST_UNSAFE_PATH = "フォルダの外を指すパスです";
inline constexpr const char* MANIFEST_OUT_OF_RANGE = "範囲外の数値があります";
inline constexpr const char* MANIFEST_SECOND_ENTRY = "同じインクファイルの記録が重複しています";
// A state file that is none of this program's, or of a later version: it is not used.
inline constexpr const char* MANIFEST_NOT_OURS = "ノートの記録として読めないため、使いませんでした。";
// Another run updates the folder that follows: this one waits until it is done, or (when
// it was not to wait) ends without doing anything.
inline constexpr const char* NOTEBOOK_LOCK_WAITING =
    "別のsoftkey-notebookかノートの作成がこのフォルダーを更新中です。終わるまで待ちます。";
inline constexpr const char* NOTEBOOK_LOCK_BUSY =
    "別のsoftkey-notebookかノートの作成がこのフォルダーを更新中のため、何もせずに終わります。";
// The file that keeps two runs from updating one folder at once could not be made or
// opened; the reason follows.
inline constexpr const char* NOTEBOOK_LOCK_FAILED =
    "ノートを同時に更新しないためのロックファイルを開けないため、更新しませんでした";
// While watching: the ink folder is gone from its place (deleted, or moved elsewhere).
inline constexpr const char* NOTEBOOK_INK_FOLDER_GONE =
    "インクファイルのフォルダーがなくなりました。同じ場所にフォルダーができたら、その中身でノートを更新します。";
// The state of a row whose ink file is gone and whose page was removed with it.
inline constexpr const char* STATE_REMOVED = "削除済み";

} // namespace softkey::texts
