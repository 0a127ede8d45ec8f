/*
 * Cuts a text into the words worth checking. SpellingWords finds the paragraphs and
 * AddParagraphWords scans each of them for links and words, turning positions in the paragraph
 * into positions in the text.
 */
#include "text_engines/spelling_words.h"

#include "desktop/url_scanner.h"

namespace text_engines {

namespace {

bool IsApostrophe(QChar c) {
    return c == u'\'' || c == u'\u2019';
}

// Marks count as letters so that an accent stored as a separate combining character does not split
// its word.
bool IsWordLetter(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

bool HasDigit(QStringView word) {
    for (QChar c : word) {
        if (c.isDigit()) return true;
    }
    return false;
}

bool InLink(const std::vector<desktop::FoundLink>& links, int start, int end) {
    for (const auto& link : links) {
        // Both ranges exclude their end, so a word that only touches a link is kept: a link from 4
        // to 14 leaves out a word from 10 to 16, but not one from 14 to 18.
        if (start < link.span.start + link.span.length && link.span.start < end) return true;
    }
    return false;
}

void AddParagraphWords(QStringView paragraph, int offset, std::vector<TextRange>& words) {
    const auto links = desktop::ScanLinks(paragraph);
    const int size = static_cast<int>(paragraph.size());
    int i = 0;
    while (i < size) {
        if (!IsWordLetter(paragraph[i])) {
            ++i;
            continue;
        }
        const int start = i;
        // An apostrophe belongs to a word only between two of its letters ("don't", not the
        // quote marks around 'word').
        while (i < size &&
               (IsWordLetter(paragraph[i]) ||
                (IsApostrophe(paragraph[i]) && i + 1 < size && IsWordLetter(paragraph[i + 1])))) {
            ++i;
        }
        const QStringView word = paragraph.mid(start, i - start);
        // One digit or a partial overlap with a link drops the whole word, so "mp3" is skipped
        // rather than checked as "mp".
        if (!HasDigit(word) && !InLink(links, start, i)) {
            // In "Hi", CR LF, "you" the second paragraph has the offset 4, so "you" is stored as
            // start 4, length 3.
            words.push_back({offset + start, i - start});
        }
    }
}

}  // namespace

std::vector<TextRange> SpellingWords(QStringView text) {
    std::vector<TextRange> words;
    int start = 0;
    const int size = static_cast<int>(text.size());
    // `start` may equal `size` when the text is empty or ends in a line break; that last empty
    // paragraph adds no words and the loop ends.
    while (start <= size) {
        int end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n') ++end;
        AddParagraphWords(text.mid(start, end - start), start, words);
        if (end >= size) break;
        // CR LF, or a lone CR or LF, ends the paragraph.
        start = end + ((text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n') ? 2 : 1);
    }
    return words;
}

}  // namespace text_engines
