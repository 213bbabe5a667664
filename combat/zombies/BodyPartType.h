/*
 * Defines the kinds of zombie body part and their name lookup.
 */
#pragma once

enum class BodyPartType { Foot = 0, UpperLeg = 1, Arm = 2, Chest = 3, Head = 4 };

const char* BodyPartTypeName(BodyPartType type);
