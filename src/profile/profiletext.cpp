/*
 * Indexes the bytes of an INI-style profile and builds edited copies of those bytes without
 * touching the lines an edit does not reach. The constructor runs parse, which walks the lines
 * with LineBreakFinder and hands each one to addLine; addLine records, per lower-cased section
 * name, the byte offsets of each key's first line and where new keys would go. Lookups trim and
 * lower-case names, then read values through these offsets. A single edit splices one byte range.
 * A batch of edits is made in one pass of sorted splices when inPlaceSplices allows it, and
 * otherwise by editedInTurn, which reparses after every change.
 */
#include "profile/profiletext.h"

#include "profile/asciitext.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace tamcal {

namespace {

// parse starts the body after this mark, so a section line on the first line still begins with
// '['.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// At least two bytes are needed, so a lone quote stays as it is; "'a'" gives a, while "\"a'" is
// kept whole.
std::string_view unquote(std::string_view value)
{
    const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                        (value.front() == '"' || value.front() == '\'');
    return quoted ? value.substr(1, value.size() - 2) : value;
}

// Finds line breaks fast in a big file: each kind of break is searched for
// with memchr only once the previous find of that kind has been passed.
class LineBreakFinder
{
public:
    explicit LineBreakFinder(std::string_view text)
        : m_text(text), m_nextCr(find('\r', 0)), m_nextLf(find('\n', 0))
    {
    }

    // Gives the nearest CR or LF at or after `position`, or the text's size when there is none. A
    // cached find that still lies at or after `position` is reused. In a file with LF breaks only,
    // the CR search hits the end once and is never repeated.
    std::size_t from(std::size_t position)
    {
        if (m_nextCr < position)
            m_nextCr = find('\r', position);
        if (m_nextLf < position)
            m_nextLf = find('\n', position);
        return std::min(m_nextCr, m_nextLf);
    }

private:
    std::size_t find(char byte, std::size_t position) const
    {
        const void *hit = std::memchr(m_text.data() + position, byte, m_text.size() - position);
        if (!hit)
            return m_text.size();
        return static_cast<std::size_t>(static_cast<const char *>(hit) - m_text.data());
    }

    std::string_view m_text;
    std::size_t m_nextCr;
    std::size_t m_nextLf;
};

} // namespace

// Only the first "=" of a line splits name from value, so the value may hold "=" but the key may
// not. A key whose trimmed name starts with '[' or ';' would be read back as a section line or a
// comment.
bool isWritableEntry(std::string_view section, std::string_view key,
                     const std::optional<std::string> &value)
{
    const auto hasLineBreak = [](std::string_view text) {
        return std::any_of(text.begin(), text.end(), isLineBreak);
    };
    if (hasLineBreak(section) || hasLineBreak(key) || (value && hasLineBreak(*value)))
        return false;
    const std::string_view name = trimBlanks(key);
    const bool looksLikeOtherLine = !name.empty() && (name.front() == '[' || name.front() == ';');
    return !looksLikeOtherLine && name.find('=') == std::string_view::npos;
}

ProfileText::ProfileText(std::string bytes) : m_bytes(std::move(bytes))
{
    parse();
}

void ProfileText::parse()
{
    const std::size_t size = m_bytes.size();
    // Every offset below is counted from the start of m_bytes, mark included.
    m_bodyStart = m_bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // The unnamed section holds keys above the first section line. Its appendAt starts at the
    // body, so a key added to an empty file goes after any byte-order mark.
    Section *current = &m_sections[""];
    Section *shadowed = nullptr;
    current->appendAt = m_bodyStart;
    LineBreakFinder breaks(m_bytes);
    bool breakSeen = false;
    // A CRLF counts as one break of two bytes, and a lone CR or LF as one byte; in "a\r\nb" the
    // first line has end 1 and next 3.
    for (std::size_t start = m_bodyStart; start < size;) {
        const std::size_t end = breaks.from(start);
        std::size_t next = end;
        if (end < size)
            next += m_bytes.compare(end, 2, "\r\n") == 0 ? 2U : 1U;
        // A file without any break keeps the default "\r\n" for the lines an edit adds.
        if (!breakSeen && end < size) {
            m_lineBreak = m_bytes.substr(end, next - end);
            breakSeen = true;
        }
        addLine(start, end, next, current, shadowed);
        start = next;
    }
}

// Lines of a repeated section belong to no section: only the first section of
// a name is ever searched or written. Their keys are noted as hidden in the
// first one, `shadowed`.
void ProfileText::addLine(std::size_t start, std::size_t end, std::size_t next, Section *&current,
                          Section *&shadowed)
{
    // Blank lines return before appendAt moves, so keys added to a section go straight after its
    // last non-blank line.
    const std::string_view line = trimBlanks(slice(start, end));
    if (line.empty())
        return;
    // The name lies between the '[' and the last ']', trimmed and lower-cased: "[ Main ]" indexes
    // as "main".
    const std::size_t close = line.rfind(']');
    const bool isSectionLine = line.front() == '[' && close != std::string_view::npos;
    if (isSectionLine) {
        auto [entry, isNew] =
            m_sections.try_emplace(lowerAscii(trimBlanks(line.substr(1, close - 1))));
        // Exactly one of the two is set here. current is null only after a repeated section line
        // has set shadowed, which is why hiddenIn below is never null.
        current = isNew ? &entry->second : nullptr;
        shadowed = isNew ? nullptr : &entry->second;
    }
    // next == end only for a last line that has no break, and a key appended after that line must
    // first add one.
    if (current) {
        current->appendAt = next;
        current->appendNeedsBreak = next == end;
    }
    // Comments and section lines hold no key, but they have already moved appendAt above.
    if (isSectionLine || line.front() == ';')
        return;
    // The "=" is searched for in the untrimmed line, so start + equals is an offset in m_bytes.
    const std::size_t equals = slice(start, end).find('=');
    if (equals == std::string_view::npos)
        return;
    const std::string_view name = trimBlanks(slice(start, start + equals));
    const KeyLine keyLine{start, start + equals, end, next};
    // The first line of a key wins; any later line of it, and every key under a repeated section
    // line, is only noted as hidden.
    if (current && current->keys.try_emplace(lowerAscii(name), keyLine).second)
        return;
    if (Section *hiddenIn = current ? current : shadowed)
        hiddenIn->hiddenKeys.emplace_back(name);
}

std::optional<std::string_view> ProfileText::value(std::string_view section,
                                                   std::string_view key) const
{
    const Section *found = findSection(section);
    const KeyLine *line = found ? findKey(*found, key) : nullptr;
    if (!line)
        return std::nullopt;
    return valueOf(*line);
}

std::optional<std::string_view>
ProfileText::firstValue(std::string_view section,
                        const std::function<bool(std::string_view)> &matches) const
{
    const Section *found = findSection(section);
    if (!found)
        return std::nullopt;
    std::optional<std::string_view> first;
    // keys is unordered, so every line is checked, and the one that starts lowest wins. Because of
    // the && below, `matches` runs only on lines above the best one found so far.
    std::size_t firstStart = m_bytes.size();
    for (const auto &entry : found->keys) {
        const KeyLine &line = entry.second;
        const std::string_view value = valueOf(line);
        if (line.start < firstStart && matches(value)) {
            first = value;
            firstStart = line.start;
        }
    }
    return first;
}

std::string_view ProfileText::valueOf(const KeyLine &line) const
{
    return unquote(trimBlanks(slice(line.equals + 1, line.end)));
}

std::vector<std::string> ProfileText::hiddenKeyNames(std::string_view section) const
{
    const Section *found = findSection(section);
    return found ? found->hiddenKeys : std::vector<std::string>();
}

std::vector<std::string> ProfileText::keyNames(std::string_view section) const
{
    std::vector<std::string> names;
    if (const Section *found = findSection(section)) {
        for (const auto &entry : found->keys)
            names.push_back(entry.first);
    }
    return names;
}

std::optional<std::string> ProfileText::edited(std::string_view section, std::string_view key,
                                               const std::optional<std::string> &value) const
{
    const Section *found = findSection(section);
    const KeyLine *line = found ? findKey(*found, key) : nullptr;
    // A removal takes the whole line with its break; removing a key that is not there changes
    // nothing.
    if (!value) {
        if (!line)
            return std::nullopt;
        return spliced(line->start, line->next, {});
    }
    // Trailing blanks of the value are written as given. "Key = 5" set to "5" is rewritten as
    // "Key=5", which differs from the old bytes, so it still counts as an edit.
    const std::string_view stored = trimLeadingBlanks(*value);
    if (line) {
        std::string result = replaced(*line, stored);
        return result == m_bytes ? std::nullopt : std::optional(std::move(result));
    }
    const std::string entry = std::string(trimBlanks(key)) + "=" + std::string(stored);
    if (found) {
        const std::string_view lead = found->appendNeedsBreak ? m_lineBreak : std::string_view();
        return spliced(found->appendAt, found->appendAt, std::string(lead) + entry + m_lineBreak);
    }
    // A missing section is added at the end of the file. "a=1" with no break seen becomes
    // "a=1\r\n[s]\r\nk=v\r\n".
    const bool needsBreak = m_bytes.size() > m_bodyStart && !isLineBreak(m_bytes.back());
    std::string tail = needsBreak ? m_lineBreak : std::string();
    tail += "[" + std::string(trimBlanks(section)) + "]" + m_lineBreak + entry + m_lineBreak;
    return m_bytes + tail;
}

std::optional<std::string> ProfileText::edited(std::span<const IniChange> changes) const
{
    const std::optional<std::vector<Splice>> splices = inPlaceSplices(changes);
    if (!splices)
        return editedInTurn(changes);
    // The splices are sorted by `from` and do not overlap, so the bytes between them are copied
    // once, in order.
    std::string result;
    result.reserve(m_bytes.size());
    std::size_t copied = 0;
    for (const Splice &splice : *splices) {
        result.append(m_bytes, copied, splice.from - copied);
        result.append(splice.insert);
        copied = splice.to;
    }
    result.append(m_bytes, copied);
    return result == m_bytes ? std::nullopt : std::optional(std::move(result));
}

// When every change meets a key line of its own that the file already holds,
// adds a key to a section it holds, or removes a key it does not hold, no change
// moves a line that another one looks for: they are made in one pass over the
// file instead of one pass each. New keys of a section follow its last line in
// the order given.
std::optional<std::vector<ProfileText::Splice>>
ProfileText::inPlaceSplices(std::span<const IniChange> changes) const
{
    std::vector<Splice> splices;
    splices.reserve(changes.size());
    std::set<std::pair<std::string, std::string>> named;
    std::map<const Section *, std::size_t> additions;
    for (const IniChange &change : changes) {
        // A second change to the same key depends on the first one, so the whole batch is made in
        // turn.
        if (!named
                 .emplace(lowerAscii(trimBlanks(change.section)),
                          lowerAscii(trimBlanks(change.key)))
                 .second)
            return std::nullopt;
        const Section *section = findSection(change.section);
        const KeyLine *line = section ? findKey(*section, change.key) : nullptr;
        if (!line && !change.value)
            continue;
        // A key added to a section that is not there needs a new section line at the end of the
        // file, which this path does not make.
        if (!line && !section)
            return std::nullopt;
        if (!line) {
            const std::string entry = std::string(trimBlanks(change.key)) + "=" +
                                      std::string(trimLeadingBlanks(*change.value)) + m_lineBreak;
            // All keys added to one section share a single splice at its appendAt, in the order
            // they were given.
            const auto [added, isFirst] = additions.try_emplace(section, splices.size());
            if (isFirst)
                splices.push_back({section->appendAt, section->appendAt,
                                   section->appendNeedsBreak ? m_lineBreak : std::string()});
            splices[added->second].insert += entry;
        } else if (change.value) {
            splices.push_back(
                {line->start, line->end, keyLineText(*line, trimLeadingBlanks(*change.value))});
        } else {
            splices.push_back({line->start, line->next, {}});
        }
    }
    std::sort(splices.begin(), splices.end(),
              [](const Splice &a, const Splice &b) { return a.from < b.from; });
    const auto sameLine =
        std::adjacent_find(splices.begin(), splices.end(),
                           [](const Splice &a, const Splice &b) { return a.from == b.from; });
    // Two splices that start at the same offset have no defined order after the sort, so the batch
    // is made in turn.
    if (sameLine != splices.end() || removesTheLineBeforeAnAddition(splices, additions))
        return std::nullopt;
    return splices;
}

// A section that loses its last key moves its end up past any blank lines and
// comments before it, so keys added to it then go elsewhere than after that key.
bool ProfileText::removesTheLineBeforeAnAddition(
    const std::vector<Splice> &splices, const std::map<const Section *, std::size_t> &additions)
{
    for (const auto &[section, index] : additions) {
        for (const Splice &splice : splices) {
            // For example, in "[s]\n\nk=1\n", removing k and adding m gives "[s]\nm=2\n\n" when
            // made in turn, but one pass would give "[s]\n\nm=2\n".
            if (splice.to == section->appendAt && splice.insert.empty() && splice.to > splice.from)
                return true;
        }
    }
    return false;
}

std::optional<std::string> ProfileText::editedInTurn(std::span<const IniChange> changes) const
{
    std::unique_ptr<ProfileText> latest;
    // Each step reparses the bytes the step before produced, so later changes see the offsets that
    // earlier ones moved. A change with no effect leaves `latest` as it was.
    for (const IniChange &change : changes) {
        const ProfileText &current = latest ? *latest : *this;
        std::optional<std::string> bytes = current.edited(change.section, change.key, change.value);
        if (bytes)
            latest = std::make_unique<ProfileText>(std::move(*bytes));
    }
    // Changes that cancel out, such as adding a new key and then removing it, yield nothing.
    if (!latest || latest->m_bytes == m_bytes)
        return std::nullopt;
    return std::move(latest->m_bytes);
}

const ProfileText::Section *ProfileText::findSection(std::string_view name) const
{
    // Names are trimmed and lower-cased here as parse stores them, so " MAIN " finds [main].
    const auto found = m_sections.find(lowerAscii(trimBlanks(name)));
    return found == m_sections.end() ? nullptr : &found->second;
}

const ProfileText::KeyLine *ProfileText::findKey(const Section &section,
                                                 std::string_view name) const
{
    const auto found = section.keys.find(lowerAscii(trimBlanks(name)));
    return found == section.keys.end() ? nullptr : &found->second;
}

std::string_view ProfileText::slice(std::size_t from, std::size_t to) const
{
    // Needs from <= to; an offset past the end throws from substr.
    return std::string_view(m_bytes).substr(from, to - from);
}

// The key keeps the file's own spelling of its name; its indentation and the
// blanks around "=" go, as the line is written anew.
std::string ProfileText::replaced(const KeyLine &line, std::string_view value) const
{
    return spliced(line.start, line.end, keyLineText(line, value));
}

std::string ProfileText::keyLineText(const KeyLine &line, std::string_view value) const
{
    // The name is taken from the file's line, not from the caller, so its spelling and case stay.
    const std::string_view name = trimBlanks(slice(line.start, line.equals));
    return std::string(name) + "=" + std::string(value);
}

std::string ProfileText::spliced(std::size_t from, std::size_t to, std::string_view insert) const
{
    std::string result;
    // The reserve is the exact size of the result, so the appends never reallocate.
    result.reserve(m_bytes.size() - (to - from) + insert.size());
    result.append(m_bytes, 0, from);
    result.append(insert);
    result.append(m_bytes, to);
    return result;
}

} // namespace tamcal
