// Tests may name the colours they expect.
TEST(DemoLookTest, ShowsRed) {
    EXPECT_EQ(shown(), QColor(0xDC, 0x26, 0x26));
    EXPECT_NE(shown(), QColor(Qt::red));
}
