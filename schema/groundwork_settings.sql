-- Set-up tables of the data-window controls, the linkage services and the bill-entry template. Nothing in
-- the system writes them.
--
-- CTMS, BMRY, QXRZD: the row-rights engine's modules, persons and delegations. Shipped empty: the engine
-- is built as defined and wired to nothing.
CREATE TABLE CTMS (
    MS_CODE varchar(20) NOT NULL,
    TGSKDBJ int NULL,
    TGSKXBJ int NULL,
    PRIMARY KEY (MS_CODE)
);

CREATE TABLE BMRY (
    RY_CODE varchar(20) NOT NULL,
    BM_CODE varchar(20) NULL,
    QXBM varchar(50) NULL,
    PRIMARY KEY (RY_CODE)
);

CREATE TABLE QXRZD (
    MS_CODE varchar(20) NOT NULL,
    DTR varchar(20) NOT NULL,
    BDTR varchar(20) NOT NULL,
    PRIMARY KEY (MS_CODE, DTR, BDTR)
);

-- sys_loginparameter: the database login of a log-in id, maintained outside the system. db_password holds
-- the password sealed by the runtime's secret helper (a value stored before that is read as it stands).
CREATE TABLE sys_loginparameter (
    userid char(10) NOT NULL,
    db_login_id varchar(128) NULL,
    db_password varchar(128) NULL,
    PRIMARY KEY (userid)
);

-- xt_cs: system parameters; "单据行数" is the number of lines a bill page shows.
CREATE TABLE xt_cs (
    cs_type varchar(50) NOT NULL,
    max_row int NULL,
    PRIMARY KEY (cs_type)
);

-- pub_size: the headings of the bill template's size columns ("line1|line2"), in size_code order.
CREATE TABLE pub_size (
    size_code int NOT NULL,
    size_name varchar(50) NULL,
    PRIMARY KEY (size_code)
);

INSERT INTO xt_cs (cs_type, max_row) VALUES ('单据行数', 10);
