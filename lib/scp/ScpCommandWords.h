/*
 * Holds the protocol's command words as constants, so that a command class and the factory tables
 * can name a word without repeating its spelling. As inline variables they are one object each
 * across the whole program, and their static lifetime lets a factory keep the bare pointer.
 */
#pragma once

namespace SCP {

// The command words; one text each, shared by every table that names the word.
inline constexpr char kScpWordSet[] = "set";
// Words that begin alike are no problem for findCommandFactory, which compares whole words: "set"
// does not match "setn".
inline constexpr char kScpWordSetn[] = "setn";
inline constexpr char kScpWordSetr[] = "setr";
inline constexpr char kScpWordSett[] = "sett";
inline constexpr char kScpWordGet[] = "get";
inline constexpr char kScpWordGetn[] = "getn";
inline constexpr char kScpWordGett[] = "gett";
inline constexpr char kScpWordPrminfo[] = "prminfo";
inline constexpr char kScpWordPrmnum[] = "prmnum";
inline constexpr char kScpWordMtrstart[] = "mtrstart";
inline constexpr char kScpWordMtrstop[] = "mtrstop";
inline constexpr char kScpWordMtrinfo[] = "mtrinfo";
inline constexpr char kScpWordMtrnum[] = "mtrnum";
inline constexpr char kScpWordSscurrent[] = "sscurrent";
inline constexpr char kScpWordSsrecall[] = "ssrecall";
inline constexpr char kScpWordSsupdate[] = "ssupdate";
inline constexpr char kScpWordSsinfo[] = "ssinfo";
inline constexpr char kScpWordSsnum[] = "ssnum";
// The _ex words are commands of their own, not options of the plain ones; on the client side their
// classes add a category.
inline constexpr char kScpWordSscurrentEx[] = "sscurrent_ex";
inline constexpr char kScpWordSsrecallEx[] = "ssrecall_ex";
inline constexpr char kScpWordSsupdateEx[] = "ssupdate_ex";
inline constexpr char kScpWordSsinfoEx[] = "ssinfo_ex";
inline constexpr char kScpWordSsnumEx[] = "ssnum_ex";
inline constexpr char kScpWordEvent[] = "event";
inline constexpr char kScpWordDevstatus[] = "devstatus";
inline constexpr char kScpWordDevinfo[] = "devinfo";
inline constexpr char kScpWordDevmode[] = "devmode";
inline constexpr char kScpWordScpmode[] = "scpmode";
inline constexpr char kScpWordListitemnum[] = "listitemnum";
inline constexpr char kScpWordListitem[] = "listitem";
inline constexpr char kScpWordApplyupdate[] = "applyupdate";
inline constexpr char kScpWordIdentify[] = "identify";
inline constexpr char kScpWordInitialize[] = "initialize";
inline constexpr char kScpWordReboot[] = "reboot";
inline constexpr char kScpWordTimesync[] = "timesync";
inline constexpr char kScpWordFopenr[] = "fopenr";
inline constexpr char kScpWordFopenw[] = "fopenw";
inline constexpr char kScpWordFclose[] = "fclose";
inline constexpr char kScpWordFabort[] = "fabort";
inline constexpr char kScpWordFread[] = "fread";
inline constexpr char kScpWordFwrite[] = "fwrite";

// Words only the client reads: the meter notification and the client's spelling of the list words.
inline constexpr char kScpWordMtr[] = "mtr";
// findCommandFactory ignores ASCII letter case, so "listitemnum" finds this entry too. A table
// holding both spellings would answer with whichever comes first.
inline constexpr char kScpWordClientListitemnum[] = "LISTITEMNUM";
inline constexpr char kScpWordClientListitem[] = "LISTITEM";

} // namespace SCP
