#pragma once

// The enumerations alone, beneath both their stored texts and readers (enums.h) and the table of
// their English labels (enum_labels.h).

enum class MenuItemStatus { Active, Inactive };
enum class OrderStatus { Open, SentToKitchen, Ready, Billing, Paid, Cancelled };
enum class ServiceType { DineIn, Takeaway, Delivery };
enum class PaymentMethod { Cash, Card, BankTransfer, Other };
enum class UserRole { Admin, Staff };
enum class UserStatus { Active, Inactive };
enum class TableStatus { Vacant, Occupied, Billing, Reserved };
enum class Screen { Pos, Menu, Users, Report, Tables, Settings, Receipts, Shifts };
enum class Language { English, Lao };
enum class AuthMode { Loading, Setup, SignIn, SignedIn };
