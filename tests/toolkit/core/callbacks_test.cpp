// Callback lists: order, selection by key and by mask, removal, freeing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/callbacks.h"

namespace {

// Callbacks are plain functions, so they record the client tag of each call in this global.
std::vector<std::string> calls;

void Record(YOBJECT, void *, void *client) { calls.push_back(static_cast<const char *>(client)); }
// A second function, so that removal by function pointer can be told apart from removal of Record.
void RecordToo(YOBJECT, void *, void *client) { calls.push_back(std::string("too:") + static_cast<const char *>(client)); }

class CallbackList : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // Frees whatever the test left in the list, so the tests do not share entries.
    void TearDown() override { FreeCallbackList(&head); }
    void Add(const char *tag, CARD32 key, YCallbackProc f = Record) { AddCallback(&head, f, const_cast<char *>(tag), key); }
    CB_NODE *head = nullptr;
};

TEST_F(CallbackList, WithoutKeyCallsEveryEntryInOrderOfAdding) {
    Add("a", 1);
    Add("b", 2);
    Add("c", 1);
    int marker;
    // With a final argument of 0 the key 99 is not compared, and each of the three entries is
    // called in the order it was added.
    EXPECT_EQ(CallCallbackList(head, nullptr, &marker, 99, 0), 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CallbackList, WithKeyCallsOnlyEqualKeys) {
    Add("tab", 0x0F09);
    Add("enter", 0x1C0D);
    Add("tab2", 0x0F09);
    // An entry whose key has every bit set, used to show that key selection is not a bit test.
    Add("mask", 0xFFFFFFFF);
    struct Case {
        CARD32 key;
        std::vector<std::string> called;
    } cases[] = {
        {0x0F09, {"tab", "tab2"}},
        {0x1C0D, {"enter"}},
        {0x0F08, {}},  // a key is not a mask: no bit test
        {0xFFFFFFFF, {"mask"}},
    };
    for (const Case &c : cases) {
        calls.clear();
        // A final argument of 1 selects entries whose key is equal; the return value is the number
        // called.
        EXPECT_EQ(CallCallbackList(head, nullptr, nullptr, c.key, 1), INT16(c.called.size()));
        EXPECT_EQ(calls, c.called) << std::hex << c.key;
    }
}

TEST_F(CallbackList, ByMaskCallsEntriesSharingABitInOrder) {
    Add("destroy", E_DESTROY_MASK);
    Add("pointer", E_BUTTON_PRESS_MASK | E_POINTER_MOTION_MASK | E_ENTER_MASK | E_LEAVE_MASK);
    Add("all", 0xFFFFFFFF);
    Add("enter", E_ENTER_MASK);
    // E_ENTER's bit is in "pointer", "all" and "enter", so these three are called in the order
    // they were added; E_EXPOSE below reaches only "all".
    EXPECT_EQ(CallCallbackMask(head, nullptr, nullptr, YEventMask(E_ENTER)), 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"pointer", "all", "enter"}));
    calls.clear();
    EXPECT_EQ(CallCallbackMask(head, nullptr, nullptr, YEventMask(E_DESTROY)), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy", "all"}));
    calls.clear();
    EXPECT_EQ(CallCallbackMask(head, nullptr, nullptr, YEventMask(E_EXPOSE)), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"all"}));
}

TEST_F(CallbackList, ObjectCallDataAndClientDataReachTheFunction) {
    // Static so that the lambda needs no capture and converts to a plain callback function
    // pointer.
    static YOBJECT seen_object;
    static void *seen_call;
    static void *seen_client;
    auto spy = [](YOBJECT o, void *call, void *client) {
        seen_object = o;
        seen_call = call;
        seen_client = client;
    };
    int call_data, client_data;
    AddCallback(&head, spy, &client_data, 5);
    // Any distinct pointer value will do: the spy only stores it for comparison.
    YOBJECT object = reinterpret_cast<YOBJECT>(&call_data + 1);
    CallCallbackList(head, object, &call_data, 5, 1);
    EXPECT_EQ(seen_object, object);
    EXPECT_EQ(seen_call, &call_data);
    EXPECT_EQ(seen_client, &client_data);
}

TEST_F(CallbackList, RemoveTakesOnlyTheFirstEntryOfThatFunction) {
    Add("1", 0);
    Add("x", 0, RecordToo);
    Add("2", 0);
    // Only the first Record entry ("1") goes; "2" stays.
    RemoveCallback(&head, Record);
    CallCallbackList(head, nullptr, nullptr, 0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"too:x", "2"}));

    calls.clear();
    RemoveCallback(&head, RecordToo);
    RemoveCallback(&head, RecordToo);  // no longer there: nothing happens
    CallCallbackList(head, nullptr, nullptr, 0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"2"}));

    // Removing the last entry leaves the head null, and removing from an empty list keeps it null.
    RemoveCallback(&head, Record);
    EXPECT_EQ(head, nullptr);
    RemoveCallback(&head, Record);
    EXPECT_EQ(head, nullptr);
}

// RemoveMyself receives only its client tag, so it reaches the list through this global.
CB_NODE *self_removing_list;
void RemoveMyself(YOBJECT, void *, void *client) {
    calls.push_back(static_cast<const char *>(client));
    RemoveCallback(&self_removing_list, RemoveMyself);
}

TEST_F(CallbackList, AnEntryMayRemoveItselfWhileTheListIsCalled) {
    self_removing_list = nullptr;
    AddCallback(&self_removing_list, Record, const_cast<char *>("before"), 1);
    AddCallback(&self_removing_list, RemoveMyself, const_cast<char *>("self"), 1);
    AddCallback(&self_removing_list, Record, const_cast<char *>("after"), 1);
    // An entry that removes itself does not cut the walk short: "after" is still called, and the
    // count is 3.
    EXPECT_EQ(CallCallbackMask(self_removing_list, nullptr, nullptr, 1), 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "self", "after"}));
    calls.clear();
    // On the next call the removed entry is gone, leaving two.
    EXPECT_EQ(CallCallbackList(self_removing_list, nullptr, nullptr, 0, 0), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
    FreeCallbackList(&self_removing_list);
}

TEST_F(CallbackList, FreeEmptiesTheListAndIgnoresNull) {
    Add("a", 0);
    Add("b", 0);
    FreeCallbackList(&head);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(CallCallbackList(head, nullptr, nullptr, 0, 0), 0);
    // A null pointer to a list is accepted and does nothing.
    FreeCallbackList(nullptr);
    Add("again", 0);  // a freed list can be filled again
    EXPECT_EQ(CallCallbackList(head, nullptr, nullptr, 0, 0), 1);
}

}  // namespace
