/*
 * Runs the shared name rule first and trims blanks after it, so blanks that the rule puts at
 * either end go too.
 */
#include "organizer/categories/category_name.h"

#include "common/name_rule.h"
#include "common/text_decoding.h"

QString CleanCategoryName(const QString& typed) {
    const QString name = common::CleanName(typed, common::NameKind::kCategory);
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && name.at(begin) == u' ') ++begin;
    while (end > begin && name.at(end - 1) == u' ') --end;
    // A name of nothing but blanks comes out empty.
    return name.mid(begin, end - begin);
}

std::string CleanCategoryName(std::string_view typed) {
    return CleanCategoryName(common::TextFromBytes(typed)).toStdString();
}
