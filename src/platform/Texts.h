// The messages of the conversion core and the window, and the texts the core's callers
// share (row states, menu entries, titles), in one table (UTF-8). Texts that belong to
// one drawing or one program stay with it: the key labels with the control tokens
// (keyboard/), the legends of the key sheet and the overlay (drawing/), the lettering of
// the artwork (app/Artwork.h), and the command lines' help and usage (cli/).
#pragma once

namespace softkey::texts {

// The title of every message box and of the window.
inline constexpr const char* APP_TITLE = "Soft-Keybord for Trelvo";

// Reading an ink file.
inline constexpr const char* INK_INTERNAL_ERROR = "内部エラー：DoParse();";
inline constexpr const char* INK_OPEN_FAILED = "ファイルのオープンで異常が発生しました。\n";
inline constexpr const char* INK_NOT_INK = "このTrelvoのインクファイルではない為、変換できません。\n";

// The key files.
inline constexpr const char* LAYOUT_OPEN_FAILED = "ソフトＫＢ定義ファイルがオープンできません";
inline constexpr const char* LAYOUT_WRITE_OPEN_FAILED = "ソフトＫＢ定義ファイルが書き込みオープンできません";
inline constexpr const char* LAYOUT_WRITE_FAILED = "ファイル書き込みに失敗しました。";
inline constexpr const char* FLAGS_OPEN_FAILED = "キー再定可否ファイルがオープンできません";

// Why a file that is there was not read: one more sentence after the message about it.
// %1 says what the file is instead of a file (a folder is told by the message alone).
inline constexpr const char* NOT_A_REGULAR_FILE = "通常のファイルではなく%1です。";
inline constexpr const char* FILE_KIND_FIFO = "名前付きパイプ";
inline constexpr const char* FILE_KIND_DEVICE = "デバイス";
inline constexpr const char* FILE_KIND_SOCKET = "ソケット";
inline constexpr const char* FILE_KIND_OTHER = "特殊なファイル";
// %1 is the largest size read, in bytes.
inline constexpr const char* FILE_TOO_LARGE = "ファイルが大きすぎます（上限 %1 バイト）。";

// Warnings about what a file held beyond what is kept; the file is used all the same.
// %1 is the limit, %2 how many were ignored.
inline constexpr const char* KEYS_IGNORED = "キーが上限の%1個を超えているため、残りの%2個を無視しました。";
inline constexpr const char* NO_KEYS = "キーがひとつも定義されていません。";
inline constexpr const char* INK_POINTS_IGNORED = "点の数が上限の%1点を超えているため、残りの%2点を無視しました。";

// A page: its title, and the text of a picture, %1 its number.
inline constexpr const char* PAGE_TITLE = "ソフトキーボードHTML変換結果";
inline constexpr const char* PICTURE_ALT = "手書き %1";

// Writing a page and its pictures.
inline constexpr const char* PAGE_OPEN_FAILED = "出力するHTMLファイルのOPENに失敗しました";
inline constexpr const char* PICTURE_FOLDER_FAILED = "画像ファイル用ディレクトリの作成でエラーが発生しました";
inline constexpr const char* PICTURE_FAILED = "画像ファイルの出力に失敗しました";
inline constexpr const char* PAGE_WRITE_FAILED = "HTMLファイルの出力中でエラーが発生しました";
// The folder of a page was missing and could not be made; the system's reason follows.
inline constexpr const char* PAGE_FOLDER_FAILED = "出力先のフォルダーを作成できませんでした";
// Why a picture was not written when the system has no reason to give.
inline constexpr const char* PICTURE_TOO_LARGE = "画像が大きすぎます（縦横とも65500ピクセルまで）";

// The conversion run.
inline constexpr const char* NOTHING_TO_CONVERT =
    "Trelvoのファイルをドラッグ＆ドロップし、変換ボタンを押してください。";
// Another file by the page's name appeared while the page was written.
inline constexpr const char* PAGE_NAME_TAKEN = "同じ名前のファイルがすでにあるため、書き込みませんでした。";
// Two ink files of one run would give the same page: %1 is the page, %2 the ink file it
// was made from first.
inline constexpr const char* PAGE_OF_ANOTHER_FILE = "%1 は同じ変換で %2 から作ったページのため、書き込みませんでした。";
// A save question was cancelled with %1 files still to come.
inline constexpr const char* CANCEL_THE_REST_QUESTION = "残りの%1件の変換もキャンセルしますか？";
// The first page of a conversion into one folder that is there already, %1.
inline constexpr const char* REPLACE_EVERY_PAGE_QUESTION =
    "%1 はすでにあります。\n出力先にすでにあるページをすべて置き換えますか？\n"
    "（「いいえ」ではすでにあるページを残し、そのファイルは変換しません。）";

// The states of a row of the conversion list.
inline constexpr const char* STATE_NOT_CONVERTED = "未変換";
inline constexpr const char* STATE_CONVERTED = "変換済み";
inline constexpr const char* STATE_CANCELLED = "キャンセル";
inline constexpr const char* STATE_INVALID = "不正ファイル";
inline constexpr const char* STATE_FAILED = "変換失敗";

// The window.
inline constexpr const char* DROP_HINT = "                        ここへドラッグ＆ドロップしてください。";
// %1 is the file's name.
inline constexpr const char* CREATE_FILE_QUESTION = "%1 は存在しません。\nファイルを作成しますか?";
inline constexpr const char* KEY_TEXT_NOT_SHIFT_JIS = "Shift_JISで表せない文字が含まれているため、確定できません。";
// The tooltip of the main window: %1 is the folder of the key files, %2 how it was chosen.
inline constexpr const char* KEY_FOLDER_TIP = "キー設定（softKB.skb・keydef.skb）のフォルダー：\n%1\n%2";
inline constexpr const char* KEY_FOLDER_CURRENT = "起動したフォルダーにあるものを使っています。";
inline constexpr const char* KEY_FOLDER_SETTINGS =
    "起動したフォルダーに softKB.skb がないため、ユーザーの設定フォルダーのものを使っています。";
inline constexpr const char* KEY_FOLDER_DEFAULTS =
    "設定フォルダーを作れないため、インストールされた既定のものを読んでいます（保存はできません）。";
// Under the key edit dialog's outputs while one of them holds markup characters.
inline constexpr const char* KEY_TEXT_CLASSIC_MARKUP = "「<」や「&」は従来のページではHTMLとして扱われます。";
inline constexpr const char* KEY_TEXT_DOUBLE_QUOTE =
    "ダブルクォート（\"）は他の文字と一緒に使えません。1文字だけの出力にしてください。";

// Opening a page or the help failed: the path follows on a line of its own.
inline constexpr const char* OPEN_DOCUMENT_FAILED =
    "ファイルを開けませんでした。次のファイルをブラウザーで開いてください。";
// The tooltip of a key output that the settings dialog shows as a word (ひら, 空白): %1
// is the output as the key file holds it.
inline constexpr const char* KEY_OUTPUT_STORED_TIP = "設定ファイルの値：「%1」";
// The settings dialog's question when it is left with edits not written.
inline constexpr const char* UNSAVED_EDITS = "キーの設定が変更されています。保存しますか？";
// The headers of the main window's list.
inline constexpr const char* LIST_COLUMN_FILE = "ファイル";
inline constexpr const char* LIST_COLUMN_STATE = "状態";
// The list's menu and the file dialog of the main window.
inline constexpr const char* ADD_FILES = "ファイルを追加…";
// A folder dropped or chosen that holds no ink file: its path follows on a line of its own.
inline constexpr const char* NO_INK_FILES_IN_FOLDER = "このフォルダーにはインクファイルがありません。";
// Converts every row still to convert into one folder, chosen in a dialog.
inline constexpr const char* CONVERT_INTO_FOLDER = "フォルダを選んで一括変換…";
// Closing the main window while %1 rows still wait for their pages.
inline constexpr const char* CLOSE_WITH_ROWS_LEFT = "まだ変換していないファイルが%1件あります。終了しますか？";
inline constexpr const char* INK_FILTER = "インクファイル (*.ink *.INK)";
inline constexpr const char* ALL_FILTER = "すべてのファイル (*)";

// The page options in the list's menu.
inline constexpr const char* PAGE_STYLE_MENU = "ページの形式";
inline constexpr const char* PAGE_STYLE_CLASSIC = "従来のページ（Shift_JIS）";
inline constexpr const char* PAGE_STYLE_MODERN = "今のブラウザー向け（UTF-8 HTML5）";
inline constexpr const char* PICTURES_MENU = "手書きの画像";
inline constexpr const char* PICTURES_JPEG = "JPEG";
inline constexpr const char* PICTURES_PNG = "PNG（劣化なし、小さい）";
inline constexpr const char* PICTURES_SVG = "SVG（線のまま、拡大してもくっきり）";
inline constexpr const char* PAGE_OPTIONS_NOT_SAVED = "ページの形式を保存できませんでした。今回だけ有効です。";
inline constexpr const char* PAGE_OPTIONS_NOT_READ = "ページの形式を読み込めないため、既定の形式を使います。";

// The notebook the list's menu makes of a folder of ink files (as softkey-notebook does).
inline constexpr const char* MAKE_NOTEBOOK = "ノートを作成…";
// The titles of its two folder questions.
inline constexpr const char* NOTEBOOK_INK_FOLDER_QUESTION = "ノートにするインクファイルのフォルダー";
inline constexpr const char* NOTEBOOK_SITE_FOLDER_QUESTION = "ノートを書き出すフォルダー";
// The progress dialog while the pages are written, and its button.
inline constexpr const char* NOTEBOOK_PROGRESS = "ノートを作成しています…";
inline constexpr const char* NOTEBOOK_STOP = "中止";
// Folders that cannot make a notebook: the folder follows on a line of its own.
inline constexpr const char* NOTEBOOK_INK_NOT_A_FOLDER = "インクファイルのフォルダーが見つかりません。";
inline constexpr const char* NOTEBOOK_SITE_NOT_A_FOLDER = "ノートの書き出し先がフォルダーではありません。";
inline constexpr const char* NOTEBOOK_SITE_IS_INK =
    "ノートの書き出し先には、インクファイルのフォルダーとは別のフォルダーを選んでください。";
// The one message at the end of a notebook's update, its first line: nothing was made;
// stopped with %1 pages converted; made, with problems the lines after it name; made,
// with warnings the lines after it name.
inline constexpr const char* NOTEBOOK_NOT_MADE = "ノートを作成できませんでした。";
inline constexpr const char* NOTEBOOK_STOPPED =
    "ノートの作成を中止しました（変換したページ：%1件）。残りのファイルは、もう一度ノートを作成すると変換します。";
inline constexpr const char* NOTEBOOK_PROBLEMS = "ノートの作成で次の問題がありました。";
inline constexpr const char* NOTEBOOK_WARNINGS = "ノートを作成しました。次の注意があります。";
// After the first messages of a long list: %1 more were not shown.
inline constexpr const char* NOTEBOOK_MORE_PROBLEMS = "ほか%1件";
// The index, when it was written but not opened: the path follows on a line of its own.
inline constexpr const char* NOTEBOOK_INDEX_AT = "目次：";
inline constexpr const char* NOTEBOOK_FOLDERS_NOT_SAVED = "ノートのフォルダーを記憶できませんでした。";
inline constexpr const char* NOTEBOOK_FOLDERS_NOT_READ = "前回のノートのフォルダーを読み込めませんでした。";
// The notebook's exports next to it in the list's menu: the whole notebook as one PDF, and
// as Markdown notes; the question for the notes' folder, a folder that cannot take them,
// and the first line of the message when an export was not written.
inline constexpr const char* EXPORT_NOTEBOOK_PDF = "PDFに書き出す…";
inline constexpr const char* EXPORT_NOTEBOOK_MARKDOWN = "Markdownに書き出す…";
inline constexpr const char* NOTEBOOK_MARKDOWN_FOLDER_QUESTION = "Markdownのノートを書き出すフォルダー";
inline constexpr const char* NOTEBOOK_MARKDOWN_FOLDER_TAKEN =
    "Markdownの書き出し先には、インクファイルのフォルダーともノートのフォルダーとも別のフォルダーを選んでください。";
inline constexpr const char* NOTEBOOK_PDF_NOT_WRITTEN = "PDFを書き出せませんでした。";
inline constexpr const char* NOTEBOOK_MARKDOWN_NOT_WRITTEN = "Markdownのノートを書き出せませんでした。";
// An export written that no program opened: the file follows on a line of its own.
inline constexpr const char* NOTEBOOK_PDF_NOT_OPENED =
    "PDFを書き出しましたが、開けませんでした。次のファイルをPDFを表示できるソフトで開いてください。";
inline constexpr const char* NOTEBOOK_MARKDOWN_NOT_OPENED =
    "Markdownのノートを書き出しましたが、開けませんでした。次のファイルをノートのアプリかエディターで開いてください。";

// The key sheet and what was read.
inline constexpr const char* SHEET_FAILED = "キーシートを書き出せませんでした。";
// The sheet was written but no program opened it: the path follows on a line of its own.
inline constexpr const char* SHEET_NOT_OPENED =
    "キーシートを書き出しましたが、開けませんでした。次のファイルをPDFを表示できるソフトで開いて印刷してください。";
// In English, as the other reasons the sheet gives (softkey-sheet prints them as they are).
inline constexpr const char* SHEET_TOO_FAR_OUT =
    "the layout's coordinates are too far out to print: its alignment marks would lie outside the sheet's range";
inline constexpr const char* READ_RESULT_TITLE = "読み取り結果 — ";
inline constexpr const char* PRINT_SHEET_ACTION = "キーシート印刷…";
inline constexpr const char* SHOW_READ_RESULT_ACTION = "読み取り結果を表示";

// How the programs choose the folder of the key files, for their --help (in English, as
// the rest of it) and so for their manual pages.
#ifdef _WIN32
#define SOFTKEY_SETTINGS_FOLDER_TEXT "%APPDATA%\\softkey"
#else
#define SOFTKEY_SETTINGS_FOLDER_TEXT "$XDG_CONFIG_HOME/softkey (by default ~/.config/softkey)"
#endif
inline constexpr const char* KEY_FOLDER_HELP =
    "Key files: softKB.skb (the key layout) and keydef.skb (which outputs may be edited)\n"
    "are read from the current folder when it holds softKB.skb; otherwise from the\n"
    "settings folder, " SOFTKEY_SETTINGS_FOLDER_TEXT ", which is\n"
    "made on first use and given copies of the installed default key files it lacks (a\n"
    "file already there is never replaced).\n";

// The settings dialog's columns: the nine outputs of a key, tap, bottom-to-top and
// top-to-bottom in hiragana, katakana and half-width mode.
inline constexpr const char* KEY_COLUMN_TITLES[] = {"ﾀｯﾌﾟ[ひら]", "下上[ひら]", "上下[ひら]",
                                                    "ﾀｯﾌﾟ[カタ]", "下上[カタ]", "上下[カタ]",
                                                    "ﾀｯﾌﾟ[半角]", "下上[半角]", "上下[半角]"};

// The buttons of the window that shows what a file was read as, and their tooltips.
inline constexpr const char* OVERLAY_ZOOM_OUT = "縮小(&-)";
inline constexpr const char* OVERLAY_ZOOM_IN = "拡大(&+)";
inline constexpr const char* OVERLAY_ACTUAL_SIZE = "100%(&0)";
inline constexpr const char* OVERLAY_FIT = "全体(&F)";
inline constexpr const char* OVERLAY_CLOSE = "閉じる";
inline constexpr const char* OVERLAY_ZOOM_OUT_TIP = "縮小 (-、Ctrl+ホイール)";
inline constexpr const char* OVERLAY_ZOOM_IN_TIP = "拡大 (+、Ctrl+ホイール)";
inline constexpr const char* OVERLAY_ACTUAL_SIZE_TIP = "実際の大きさ (0)";
inline constexpr const char* OVERLAY_FIT_TIP = "全体をウィンドウに合わせる (F)";
inline constexpr const char* OVERLAY_CLOSE_TIP = "閉じる (Esc)";

} // namespace softkey::texts
