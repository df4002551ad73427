/*
 * Cuts a SQL text into tokens in one forward pass, without copying it. next() walks on from m_at
 * and asks special() at each position whether something other than plain code starts there; the
 * code before such a token goes out first as one Code token, and the token itself waits in m_ahead
 * for the following call. The tokens therefore follow each other without gap or overlap. quoted(),
 * comment() and dollar() only look for an end and leave m_at alone. codeOnly() uses the tokens to
 * blank what is not code.
 */
#include "platform/db/sqltext.h"

#include <type_traits>

namespace sqltext {

template <typename Char>
Reader<Char>::Reader(const Char* text, qsizetype size, Engine grammar)
    : m_text(text), m_size(size), m_server(grammar == Engine::PostgreSQL)
{
}

// Does not check i, so callers compare it with m_size first. The detour through the unsigned type
// keeps a UTF-8 byte such as 0xC3 at 195 where char is signed.
template <typename Char>
unsigned Reader<Char>::at(qsizetype i) const
{
    return static_cast<std::make_unsigned_t<Char>>(m_text[i]);
}

template <typename Char>
bool Reader<Char>::nameChar(qsizetype i) const
{
    const unsigned c = at(i);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c >= 0x80;
}

template <typename Char>
bool Reader<Char>::next(Token& t)
{
    // This comes before the test of m_at, which already stands past the kept token: when that
    // token ends the text, the test would drop it.
    if (m_hasAhead) {
        m_hasAhead = false;
        t = m_ahead;
        return true;
    }
    if (m_at >= m_size)
        return false;
    const qsizetype start = m_at;
    for (qsizetype i = start; i < m_size; ++i) {
        Token s;
        if (!special(i, s))
            continue;
        m_at = s.end;
        if (i == start) {
            t = s;
        } else {
            // The code before it now, the token itself next time.
            t = {Kind::Code, start, i};
            m_ahead = s;
            m_hasAhead = true;
        }
        return true;
    }
    m_at = m_size;
    t = {Kind::Code, start, m_size};
    return true;
}

template <typename Char>
bool Reader<Char>::special(qsizetype i, Token& t) const
{
    const unsigned c = at(i);
    const unsigned following = i + 1 < m_size ? at(i + 1) : 0;
    t.begin = i;
    switch (c) {
    case '\'':
        t = {Kind::Literal, i, quoted(i + 1, '\'', false)};
        return true;
    case 'E':
    case 'e':
        // E'…' (not the last letter of a name that a quote follows).
        if (!m_server || following != '\'' || (i > 0 && nameChar(i - 1)))
            return false;
        t = {Kind::EscapeLiteral, i, quoted(i + 2, '\'', true)};
        return true;
    case '"':
        t = {Kind::QuotedName, i, quoted(i + 1, '"', false)};
        return true;
    case '[':
        t = {Kind::BracketName, i, quoted(i + 1, ']', false)};
        return true;
    case '-':
        if (following != '-')
            return false;
        t.kind = Kind::LineComment;
        t.end = i + 2;
        while (t.end < m_size && at(t.end) != '\n')
            ++t.end;
        return true;
    case '/':
        if (following != '*')
            return false;
        t = {Kind::BlockComment, i, comment(i)};
        return true;
    case '?':
        t = {Kind::Placeholder, i, i + 1};
        return true;
    case ';':
        t = {Kind::End, i, i + 1};
        return true;
    case '$': {
        // Inside a name ($ is one of its letters) it is no token of its own.
        if (i > 0 && nameChar(i - 1))
            return false;
        const qsizetype end = dollar(i, t.kind);
        if (end <= i)
            return false;
        t.end = end;
        return true;
    }
    default:
        return false;
    }
}

// The end of a quoted text whose body starts at i: past the closing
// character, which doubled stands for itself ("]" never does).
template <typename Char>
qsizetype Reader<Char>::quoted(qsizetype i, unsigned close, bool backslashes) const
{
    // In 'a''b' the scan starts at 1, finds the quote at 2 doubled, goes on at 4 and returns 6,
    // one past the quote at 5. A backslash as the last character carries i beyond the text, which
    // is why the end returned below is m_size and not i.
    while (i < m_size) {
        const unsigned c = at(i);
        if (backslashes && c == '\\') {
            i += 2;
        } else if (c == close) {
            if (close == ']' || i + 1 >= m_size || at(i + 1) != close)
                return i + 1;
            i += 2;
        } else {
            ++i;
        }
    }
    return m_size;
}

template <typename Char>
qsizetype Reader<Char>::comment(qsizetype i) const
{
    int depth = 1;
    for (i += 2; i < m_size; ++i) {
        const unsigned c = at(i);
        const unsigned following = i + 1 < m_size ? at(i + 1) : 0;
        if (c == '*' && following == '/') {
            if (--depth == 0)
                return i + 2;
            ++i;
        } else if (m_server && c == '/' && following == '*') {
            ++depth;
            ++i;
        }
    }
    return m_size;
}

// At a '$': a numbered placeholder ($1) or a dollar quote ($$…$$,
// $tag$…$tag$); its end, or i when it is neither.
template <typename Char>
qsizetype Reader<Char>::dollar(qsizetype i, Kind& kind) const
{
    qsizetype j = i + 1;
    if (j < m_size && at(j) >= '0' && at(j) <= '9') {
        while (j < m_size && at(j) >= '0' && at(j) <= '9')
            ++j;
        kind = Kind::Numbered;
        return j;
    }
    if (!m_server)
        return i;
    // The tag: a name's letters (no '$', not starting with a digit).
    if (j < m_size && at(j) != '$') {
        const unsigned c = at(j);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80))
            return i;
        while (j < m_size && at(j) != '$' && nameChar(j))
            ++j;
    }
    if (j >= m_size || at(j) != '$')
        return i;
    const qsizetype tag = j + 1 - i; // its length, both dollars included
    kind = Kind::DollarQuoted;
    // A '$' that fails the comparison moves the search on by one only, since the closing tag may
    // start inside what was compared: in $a$x$$a$ the '$' at 4 fails and the one at 5 matches.
    for (qsizetype k = j + 1; k + tag <= m_size; ++k) {
        if (at(k) != '$')
            continue;
        qsizetype m = 1;
        while (m < tag && m_text[k + m] == m_text[i + m])
            ++m;
        if (m == tag)
            return k + tag;
    }
    return m_size;
}

template class Reader<char>;
template class Reader<char16_t>;

namespace {

template <typename Text, typename View>
Text blanked(View text, Engine grammar, typename Text::value_type blank)
{
    // The copy keeps its length, so an offset into the result holds for the text as well: a='x;y';
    // becomes a= followed by five blanks and the ';'. Blanking goes by code unit, so a two-byte
    // UTF-8 letter leaves two blanks.
    Text out(text.data(), text.size());
    auto r = reader(text, grammar);
    for (Token t; r.next(t);)
        if (!isCode(t.kind))
            std::fill(out.begin() + t.begin, out.begin() + t.end, blank);
    return out;
}

} // namespace

QString codeOnly(QStringView text, Engine grammar)
{
    return blanked<QString>(text, grammar, QLatin1Char(' '));
}

QByteArray codeOnly(QByteArrayView text, Engine grammar)
{
    return blanked<QByteArray>(text, grammar, ' ');
}

} // namespace sqltext
