/*
 * Tests TNV_ProgressMgr, a stack of nested tasks whose position is the outermost task's position
 * plus each inner task's fraction of one step of the task below it. It also tests
 * TNV_ProgressMgr_Item, which clamps its position to its range. Further cases cover deleting tasks
 * by GUID, cutting the stack back to a task, and a go-back task sized so that it starts at the
 * current overall fraction.
 */
#include "common/NV_ProgressMgr.h"

#include <gtest/gtest.h>

namespace {

// Pushes a task with range 0..max on top of the stack and returns it so callers can move it.
TNV_ProgressMgr_Item* addTask(TNV_ProgressMgr& mgr, int max, int pos)
{
    TNV_ProgressMgr_Item* task = mgr.AddTask();
    task->SetMin(0);
    task->SetMax(max);
    task->SetPos(pos);
    return task;
}

} // namespace

TEST(ProgressMgr, NestedTasksAddAFractionOfTheirParentsStep)
{
    TNV_ProgressMgr mgr;
    EXPECT_EQ(mgr.Pos(), 0.0f);
    EXPECT_EQ(mgr.PosOfN(), 0.0f);
    addTask(mgr, 4, 1);
    addTask(mgr, 10, 5);
    // Worked example: the outer task is at 1 of 4 and the inner one at 5 of 10, which adds half a
    // step, so Pos is 1.5. PosOfN is 1.5 / 4 = 0.375, and PosOf100 truncates 37.5 to 37.
    EXPECT_FLOAT_EQ(mgr.Pos(), 1.5f);
    EXPECT_FLOAT_EQ(mgr.PosOfN(), 0.375f);
    EXPECT_EQ(mgr.PosOf100(), 37);

    TNV_ProgressMgr_Item* third = addTask(mgr, 2, 1);
    // The third task at 1 of 2 adds half a step to the second task, which then adds (5 + 0.5) / 10
    // to the first.
    EXPECT_FLOAT_EQ(mgr.Pos(), 1.0f + (5.0f + 0.5f) / 10.0f);
    third->SetMax(0);
    EXPECT_FLOAT_EQ(mgr.Pos(), 1.5f) << "an empty task contributes nothing";
}

TEST(ProgressMgr, EmptyOutermostTaskGivesZero)
{
    TNV_ProgressMgr mgr;
    addTask(mgr, 0, 0);
    addTask(mgr, 10, 5);
    // An outermost max of 0 yields 0 rather than a division by zero, whatever the inner tasks
    // hold.
    EXPECT_EQ(mgr.PosOfN(), 0.0f);
    EXPECT_EQ(mgr.PosOf100(), 0);
}

TEST(ProgressMgr, StepsStayWithinTheRange)
{
    TNV_ProgressMgr_Item task;
    task.SetMax(3);
    task.SetPos(3);
    // GoStep at max stays at max. GoBackStep from 1 with step 2 clamps to min, and SetPos clamps
    // both ways.
    task.GoStep();
    EXPECT_EQ(task.Pos(), 3);
    task.SetStep(2);
    task.SetPos(1);
    task.GoBackStep();
    EXPECT_EQ(task.Pos(), 0);
    task.SetPos(-5);
    EXPECT_EQ(task.Pos(), 0);
    task.SetPos(99);
    EXPECT_EQ(task.Pos(), 3);
    const QUuid before = task.Guid();
    // Empty restores the defaults (max 100, step 1) and gives the task a new GUID.
    task.Empty();
    EXPECT_NE(task.Guid(), before);
    EXPECT_EQ(task.Max(), 100);
    EXPECT_EQ(task.Step(), 1);
}

TEST(ProgressMgr, DeleteByGuidIgnoresTasksAlreadyGone)
{
    TNV_ProgressMgr mgr;
    TNV_Progress_Item_Tag outer, inner;
    outer.TI = addTask(mgr, 4, 0);
    outer.SetGuid();
    inner.TI = addTask(mgr, 4, 0);
    inner.SetGuid();
    EXPECT_EQ(mgr.IndexOf(inner.Guid), 1);
    // Deleting a GUID a second time, or after Clear, changes nothing. Items past the end gives
    // nullptr.
    mgr.DeleteTask(inner.Guid);
    EXPECT_EQ(mgr.Count(), 1);
    mgr.DeleteTask(inner.Guid);
    EXPECT_EQ(mgr.Count(), 1);
    mgr.Clear();
    mgr.DeleteTask(outer.Guid);
    EXPECT_EQ(mgr.Count(), 0);
    EXPECT_EQ(mgr.Items(0), nullptr);
    inner.Empty();
    EXPECT_TRUE(inner.Guid.isNull());
}

TEST(ProgressMgr, GoBackStartsFromTheCurrentFraction)
{
    TNV_ProgressMgr mgr;
    addTask(mgr, 4, 1); // fraction 0.25
    // MakeGoBack leaves only the new task on the stack. Its max is 30 / 0.25 = 120 and its
    // position starts at 30, so the overall fraction stays 0.25.
    TNV_ProgressMgr_Item* back = mgr.MakeGoBack(0, 30);
    ASSERT_EQ(mgr.Count(), 1);
    EXPECT_EQ(back->Min(), 0);
    EXPECT_EQ(back->Max(), 120);
    EXPECT_EQ(back->Pos(), 30);
    EXPECT_FLOAT_EQ(mgr.PosOfN(), 0.25f);
    back->GoBackStep();
    EXPECT_EQ(back->Pos(), 29);

    TNV_ProgressMgr none;
    // With no task there is no fraction, so the go-back task gets max 0 and position 0.
    TNV_ProgressMgr_Item* flat = none.MakeGoBack(0, 30);
    EXPECT_EQ(flat->Max(), 0);
    EXPECT_EQ(flat->Pos(), 0);

    TNV_ProgressMgr tiny;
    // 1000 divided by a fraction of 1 / 2000000000 would exceed int; the max is clamped and stays
    // positive.
    addTask(tiny, 2000000000, 1);
    EXPECT_GT(tiny.MakeGoBack(0, 1000)->Max(), 0) << "a tiny fraction clamps instead of wrapping";
}

TEST(ProgressMgr, DeletingTheTasksInsideOneKeepsItAndThoseAroundIt)
{
    TNV_ProgressMgr mgr;
    TNV_ProgressMgr_Item* outer = addTask(mgr, 1, 0);
    TNV_ProgressMgr_Item* walk = addTask(mgr, 1, 0);
    addTask(mgr, 10, 10); // a finished sub-task still on the stack
    addTask(mgr, 3, 1);
    // Cutting back removes every task above walk and returns walk, keeping outer below it. After
    // that, one step of walk (1 of 1) alone makes PosOfN 1.0.
    EXPECT_EQ(mgr.DeleteTasksInside(walk->Guid()), walk);
    ASSERT_EQ(mgr.Count(), 2);
    EXPECT_EQ(mgr.Items(0), outer);
    walk->GoStep();
    EXPECT_FLOAT_EQ(mgr.PosOfN(), 1.0f) << "the step counts once, not once more for its sub-task";

    EXPECT_EQ(mgr.DeleteTasksInside(QUuid::createUuid()), nullptr);
    EXPECT_EQ(mgr.Count(), 2) << "an unknown task removes nothing";
}
