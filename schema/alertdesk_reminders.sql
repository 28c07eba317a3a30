-- Reminder settings and the messaging gateway account.
--
-- b_tx: one row per reminder kind (101 to 111); io "t" on, "f" off; shu the days ahead, for kind 105 the
-- year whose service-fee arrears are listed. The rows come with the database: the settings windows only
-- update them.
CREATE TABLE b_tx (
    id int NOT NULL PRIMARY KEY,
    io char(1) NULL,
    shu int NULL
);

-- table_sms: the one gateway account, row 101. smspassword holds the password in its protected,
-- reversible form, never in clear.
CREATE TABLE table_sms (
    id int NOT NULL PRIMARY KEY,
    smsuser varchar(50) NULL,
    smspassword varchar(255) NULL
);

INSERT INTO b_tx (id, io, shu) VALUES (101, 't', 30);
INSERT INTO b_tx (id, io, shu) VALUES (102, 't', 30);
INSERT INTO b_tx (id, io, shu) VALUES (103, 't', 30);
INSERT INTO b_tx (id, io, shu) VALUES (104, 't', 30);
-- The year of kind 105 is the user's to choose; until then its lists stay empty.
INSERT INTO b_tx (id, io, shu) VALUES (105, 't', NULL);
INSERT INTO b_tx (id, io, shu) VALUES (106, 't', 30);
INSERT INTO b_tx (id, io, shu) VALUES (107, 't', 30);
INSERT INTO b_tx (id, io, shu) VALUES (108, 't', 30);
INSERT INTO b_tx (id, io, shu) VALUES (109, 't', 30);
INSERT INTO b_tx (id, io, shu) VALUES (110, 't', 30);
INSERT INTO b_tx (id, io, shu) VALUES (111, 't', 30);

INSERT INTO table_sms (id, smsuser, smspassword) VALUES (101, '', '');
