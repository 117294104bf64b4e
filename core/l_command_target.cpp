// Until the map, houses, stores, units, groups, markings, computer players, the
// desktop and the sound pool exist, no object is found and nothing is done.
#include "core/l_command_target.h"

u32 L_COMMAND_TARGET::IsOwnHouse(u16, u8) { return 0; }
// 255 and not 0, because 0 is a usable index into tables by house type.
u8 L_COMMAND_TARGET::HouseType(u16) { return 255; }
u8 L_COMMAND_TARGET::HouseMode(u16) { return 0; }
u32 L_COMMAND_TARGET::IsOwnSoldier(u16, u8) { return 0; }
// The same value that the command queue treats as "no object", so a caller can test it as for a
// soldier without a group.
u16 L_COMMAND_TARGET::SoldierGroup(u16) { return 0xFFFF; }
u32 L_COMMAND_TARGET::IsOwnGroup(u16, u8) { return 0; }
// With no usable place, a caller that asks first goes no further with a send, an attack or a
// marking.
u32 L_COMMAND_TARGET::IsUsablePlace(u8, u8) { return 0; }
u32 L_COMMAND_TARGET::CanTrainUnit(u16, u8) { return 0; }
u32 L_COMMAND_TARGET::CanMark(u8, u8, u8, u8, u8) { return 0; }

// The actions from here on ignore their arguments and return at once, so a call has no effect even
// when the tests above were not asked first.
void L_COMMAND_TARGET::ToggleRepairFlag(u16) {}
void L_COMMAND_TARGET::TrainUnit(u16, u8) {}
void L_COMMAND_TARGET::DestroyHouse(u16) {}
void L_COMMAND_TARGET::CreateJob(u8, u8) {}
void L_COMMAND_TARGET::ToggleSchool(u16, u8) {}
void L_COMMAND_TARGET::AddJobToQueue(u16, u8) {}
void L_COMMAND_TARGET::RemoveJobFromQueue(u16, u8) {}
void L_COMMAND_TARGET::ToggleDelivery(u16) {}
void L_COMMAND_TARGET::ModifyWareOrders(u16, u8, u8, u32) {}
void L_COMMAND_TARGET::ModifyMoreWareOrders(u16, u8, u8, u32) {}

void L_COMMAND_TARGET::ToggleStoreAccept(u16, u8) {}

void L_COMMAND_TARGET::GroupStop(u16) {}
void L_COMMAND_TARGET::GroupBind(u16, u16) {}
void L_COMMAND_TARGET::GroupHalve(u16) {}
void L_COMMAND_TARGET::GroupSendTo(u16, u8, u8, u8) {}
void L_COMMAND_TARGET::GroupAttack(u16, u8, u8) {}
void L_COMMAND_TARGET::GroupOrderFood(u16) {}
void L_COMMAND_TARGET::GroupBerserk(u16) {}
void L_COMMAND_TARGET::GroupTurnLeft(u16) {}
void L_COMMAND_TARGET::GroupTurnRight(u16) {}
void L_COMMAND_TARGET::GroupAddLine(u16) {}
void L_COMMAND_TARGET::GroupSubLine(u16) {}

// Reports failure in agreement with CanMark, so a caller that takes the result as an index must
// compare it with 0xFFFF first.
u16 L_COMMAND_TARGET::AddMarking(u8, u8, u8, u8, u8) { return 0xFFFF; }
void L_COMMAND_TARGET::RemoveMarking(u8, u8, u8) {}

void L_COMMAND_TARGET::SetMarkingResult(u8, u8, u8, u8, u32, u16) {}
void L_COMMAND_TARGET::UpdatePlayerData() {}
void L_COMMAND_TARGET::PlayObject(u16) {}
