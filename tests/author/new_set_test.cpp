// A new set's named courses: standard is the generator's own default, each course
// rises, and the names are the only ones taken.
#include "author/new_set.h"

#include <gtest/gtest.h>

#include <string>

TEST(SetDifficultyTest, StandardIsTheDefaultAndTheCoursesRiseApart) {
    const GenerateOptions plain;
    const GenerateOptions standard = WholeSetOptions();
    EXPECT_EQ(standard.firstGrade, plain.firstGrade);
    EXPECT_EQ(standard.lastGrade, plain.lastGrade);
    EXPECT_EQ(WholeSetOptions(SetDifficulty::Standard).lastGrade, plain.lastGrade);
    for (const bool filled : standard.fill) EXPECT_TRUE(filled);

    const DifficultyCourse& gentle = CourseOf(SetDifficulty::Gentle);
    const DifficultyCourse& steep = CourseOf(SetDifficulty::Steep);
    for (const DifficultyCourse& course : kDifficultyCourses) {
        SCOPED_TRACE(course.name);
        EXPECT_LT(course.firstGrade, course.lastGrade);  // each rises from its first stage to its last
        const GenerateOptions options = WholeSetOptions(course.difficulty);
        EXPECT_EQ(options.firstGrade, course.firstGrade);
        EXPECT_EQ(options.lastGrade, course.lastGrade);
        EXPECT_EQ(DifficultyNamed(course.name), course.difficulty);
    }
    // Gentle stays below standard all the way, steep above it.
    EXPECT_LT(gentle.firstGrade, plain.firstGrade);
    EXPECT_LT(gentle.lastGrade, plain.lastGrade);
    EXPECT_GT(steep.firstGrade, plain.firstGrade);
    EXPECT_GT(steep.lastGrade, plain.lastGrade);
}

TEST(SetDifficultyTest, OnlyTheThreeNamesAreTaken) {
    for (const char* name : {"", "Gentle", "hard", "standard ", "steeper", "easy"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DifficultyNamed(name).has_value());
    }
}
