-- Operators, their rights and the operation log.
--
-- t_user: one row per operator account. u_password holds the salted hash of the password
-- ("pbkdf2-sha256$iterations$salt$hash"), never the password itself; an empty one means no password yet.
-- qx "1" may use the system, "0" is barred.
CREATE TABLE t_user (
    u_id varchar(10) NOT NULL,
    u_name varchar(10) NULL,
    u_password varchar(200) NULL,
    u_note varchar(30) NULL,
    qx char(1) NULL,
    u_yd varchar(10) NULL,
    mdbh varchar(3) NULL,
    PRIMARY KEY (u_id)
);

-- t_popedom: the main-menu items each operator may use.
CREATE TABLE t_popedom (
    u_id varchar(10) NOT NULL,
    menu_name varchar(20) NOT NULL,
    item_name varchar(50) NOT NULL,
    item_text varchar(50) NULL,
    abled char(1) NULL,
    PRIMARY KEY (u_id, menu_name, item_name)
);

-- tsqx: the four function rights (保存, 审核, 打印, 导出) of each operator whose rights were saved.
CREATE TABLE tsqx (
    yhbh varchar(10) NOT NULL,
    xm varchar(10) NOT NULL,
    qx char(1) NULL,
    PRIMARY KEY (yhbh, xm)
);

-- car_xt_czygl: operators of the alternative password change; czykl holds a password hash like t_user.
CREATE TABLE car_xt_czygl (
    czymc varchar(10) NOT NULL,
    czykl varchar(200) NULL,
    PRIMARY KEY (czymc)
);

-- howdo: the operation log. Writers insert by position: keep the column order.
CREATE TABLE howdo (
    whattime datetime NULL,
    daytime datetime NULL,
    whichdo varchar(50) NULL,
    who varchar(50) NULL
);

-- The built-in accounts, without passwords: the administrator chooses one at the first log-in; the
-- hidden account logs in only with a password set in the settings.
INSERT INTO t_user (u_id, u_name, u_password, u_note, qx, u_yd, mdbh) VALUES ('admin', '管理员', NULL, '系统管理员', '1', NULL, NULL);
INSERT INTO t_user (u_id, u_name, u_password, u_note, qx, u_yd, mdbh) VALUES ('sys', '系统', NULL, NULL, '1', NULL, NULL);
INSERT INTO t_user (u_id, u_name, u_password, u_note, qx, u_yd, mdbh) VALUES ('quimbel', 'quimbel', NULL, NULL, '1', NULL, NULL);
