#pragma once
// The one reading of SQL text. Whatever looks into a statement (the mapping
// of table names, the column widths, the kind of a statement, the values
// written in as literals, the test forwarder's split of a message) reads it
// here, so that all of them agree with each other and with the engine on
// what is quoted text, a comment, a value's place and the end of a
// statement.
#include "platform/db/engine.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace sqltext {

enum class Kind : quint8 {
    Code, // words, operators, blanks, brackets: what the grammar reads
    Literal, // '…', with '' inside
    EscapeLiteral, // E'…', with backslash escapes and '' inside (PostgreSQL)
    QuotedName, // "…", with "" inside
    BracketName, // […]: the program's quoting of a name, mapped to "…"
    DollarQuoted, // $$…$$ or $tag$…$tag$ (PostgreSQL)
    BlockComment, // /* … */, nested on PostgreSQL
    LineComment, // -- up to the end of its line (the line's end not included)
    Placeholder, // ?: the place of one of the statement's values
    Numbered, // $1: the server's own placeholder
    End, // ;: the end of a statement
};

// Whether the engine reads the token as part of the statement itself: not
// quoted text, not a quoted name and not a comment.
constexpr bool isCode(Kind k)
{
    return k == Kind::Code || k == Kind::Placeholder || k == Kind::Numbered || k == Kind::End;
}

struct Token {
    Kind kind = Kind::Code;
    qsizetype begin = 0;
    qsizetype end = 0; // one past its last character
};

// Reads a text token by token, in UTF-16 (a statement as the program writes
// it) or in UTF-8 (a message as it goes to the server): only ASCII
// characters take part in the reading, every other one counts as a letter.
// A quote or comment left open runs to the end of the text. The grammar is
// the engine's: E'…', dollar quotes and nested comments are PostgreSQL's.
template <typename Char>
class Reader {
public:
    Reader(const Char* text, qsizetype size, Engine grammar);
    // The next token; false at the end of the text.
    bool next(Token& t);

private:
    unsigned at(qsizetype i) const;
    bool nameChar(qsizetype i) const;
    // The token that starts at i, when it is not code.
    bool special(qsizetype i, Token& t) const;
    qsizetype quoted(qsizetype i, unsigned close, bool backslashes) const;
    qsizetype comment(qsizetype i) const;
    qsizetype dollar(qsizetype i, Kind& kind) const;

    const Char* m_text;
    qsizetype m_size;
    bool m_server;
    qsizetype m_at = 0;
    Token m_ahead;
    bool m_hasAhead = false;
};

inline Reader<char16_t> reader(QStringView text, Engine grammar)
{
    return Reader<char16_t>(text.utf16(), text.size(), grammar);
}

inline Reader<char> reader(QByteArrayView text, Engine grammar)
{
    return Reader<char>(text.data(), text.size(), grammar);
}

extern template class Reader<char>;
extern template class Reader<char16_t>;

// The text with what the engine does not read as the statement's own code
// (quoted text, quoted names, comments) blanked out character for
// character: every word that stays stands where it stood, and no word of
// a literal or a comment is taken for one of the statement's.
QString codeOnly(QStringView text, Engine grammar);
QByteArray codeOnly(QByteArrayView text, Engine grammar);

} // namespace sqltext
